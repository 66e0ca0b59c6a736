#pragma once
// The windows' parts by their object names, so that tests need no public members.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QObject>

template <typename T>
T* Named(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  if (!child) ADD_FAILURE() << "no " << name;
  return child;
}

inline QMenu* NamedMenu(const QObject& parent, const char* name) { return Named<QMenu>(parent, name); }
inline QAction* NamedAction(const QObject& parent, const char* name) { return Named<QAction>(parent, name); }
