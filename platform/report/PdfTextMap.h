// Makes the text of the PDFs we write searchable and copyable as the Japanese it was drawn from.
#pragma once
#include "platform/report/PageModel.h"
#include <QByteArray>
#include <QString>

namespace platform::report {

// Qt's PDF writer maps each glyph back to the lowest code point that shows it. The CJK fonts draw
// the Kangxi and supplementary radicals with the glyph of the ideograph, so "山田" would read back as
// the radicals "⼭⽥". The ToUnicode maps are uncompressed and of fixed width, so the ideographs are
// put in their place without moving anything else in the file. True when anything was replaced.
bool repairToUnicode(QByteArray& pdf, const Pages& pages);
// The same on a written file; ReportError when it cannot be read or written back.
void repairToUnicodeFile(const QString& path, const Pages& pages);

} // namespace platform::report
