// Small JPEG pictures made without any image file: the default photo of a resident and the demo
// residents' portraits.
#pragma once
#include <QByteArray>
#include <QColor>

namespace schema {

// A head-and-shoulders silhouette on the given background, encoded as a baseline JPEG.
QByteArray silhouetteJpeg(const QColor& background, const QColor& figure, int width = 96, int height = 120);

} // namespace schema
