#pragma once
// A button of a dialog without a default button: it is never drawn as the default, and Enter
// in another control does not press it. Enter while it has the focus presses it, as Space
// does, so a keyboard path that ends on a button ends with Enter.

#include <QPushButton>

class DialogButton : public QPushButton {
  Q_OBJECT

 public:
  DialogButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
