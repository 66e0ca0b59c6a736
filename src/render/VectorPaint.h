#pragma once
// A vector canvas's shapes painted through a QPainter at any scale and antialiased: the
// picture of the library and report windows when zoomed.

#include <QPainter>

#include "draw/VectorCanvas.h"

// Paints the shapes in drawing order; painter's transform maps picture coordinates.
void PaintVectors(QPainter& painter, const VectorCanvas& canvas);
