/*
 * Decodes JPEG bytes with libjpeg into an RGB QImage and turns every fatal libjpeg error, a
 * truncated picture or bytes after its end into a PictureError: a Japanese text, with libjpeg's
 * reason as the details. readJpegFile checks the size, reads the file and runs the same decode
 * only to validate the bytes, then returns them unchanged. PictureView keeps the decoded image and
 * rescales it whenever it is set or the label is resized. choosePictureFile asks the installed
 * backend if there is one, otherwise the Qt open dialog; ScopedPictureChooser installs itself for
 * its lifetime and puts the previous backend back when destroyed.
 */
#include "platform/ui/Photo.h"

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPixmap>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>

#include <jpeglib.h>

namespace platform::ui {

namespace {

// pub must stay the first member: libjpeg hands back only the jpeg_error_mgr pointer, and
// onJpegError casts it back to the whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process; come back to the decoder instead.
[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // Returns into decodeInto's setjmp with value 1, with the message already formatted, so that
    // branch frees the decompressor and reports failure.
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed, but libjpeg still counts them in num_warnings, which decodeInto checks
// after the last row.
void ignoreJpegMessage(j_common_ptr) {}

// C-style on purpose: no object with a destructor lives across setjmp. Returns false with the reason
// in errors.message.
bool decodeInto(const unsigned char* data, unsigned long size, ErrorManager& errors, QImage& out) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onJpegError;
    errors.pub.output_message = ignoreJpegMessage;
    // Every fatal libjpeg error from here on resumes in this branch.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Three 8-bit channels per pixel match Format_RGB888, so each scanline is read straight into
    // the image's own row.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    // A null image means QImage could not allocate these dimensions.
    if (out.isNull()) {
        std::strcpy(errors.message, "picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // A file cut short is filled with grey by libjpeg with a warning: that is a damaged picture too.
    const bool truncated = errors.pub.num_warnings > 0;
    // Reads through the end marker; only after this does the source's remaining byte count show
    // whether anything follows the picture.
    jpeg_finish_decompress(&info);
    // The picture is the whole file: bytes after its end would be stored with it unseen.
    const bool trailing = info.src->bytes_in_buffer > 0;
    // Comes after reading bytes_in_buffer, because info.src belongs to info.
    jpeg_destroy_decompress(&info);
    if (truncated) {
        std::strcpy(errors.message, "JPEG data are incomplete or damaged");
        return false;
    }
    if (trailing) {
        std::strcpy(errors.message, "data after the end of the JPEG picture");
        return false;
    }
    return true;
}

// The installed backend lives in this function-local static; null means the real dialog. Returning
// a reference lets setPictureChooserBackend assign through it.
PictureChooserBackend*& chooser() {
    static PictureChooserBackend* backend = nullptr;
    return backend;
}

// Japanese first; the library's own text only as the detail.
const char* const DamagedPicture = "写真を読み込めません。壊れているか、JPEG形式の写真ではありません。";

} // namespace

PictureError::PictureError(const QString& text, const QString& details)
    : std::runtime_error(text.toStdString()), details_(details) {}

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty())
        throw PictureError(DamagedPicture, "JPEG error: empty picture data");
    ErrorManager errors{};
    QImage image;
    if (!decodeInto(reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size(),
                    errors, image))
        throw PictureError(DamagedPicture, QStringLiteral("JPEG error: ") + QString::fromUtf8(errors.message));
    return image;
}

QByteArray readJpegFile(const QString& path) {
    // The text names the file only; where it was looked for, and why it failed, are the details.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(QString("写真のファイル「%1」を開けませんでした。"
                                   "ファイルがあるか確かめて、写真を選び直してください。")
                               .arg(name),
                           path + "\n" + file.errorString());
    // The size comes from the file's metadata before readAll, so an oversized file is never
    // loaded. The limit shown is MaxPhotoBytes / 1048576, which is 10 for the current constant.
    if (file.size() > MaxPhotoBytes)
        throw PictureError(QString("写真のファイルが大きすぎます（%1MBまで）。「%2」より小さい写真を選んでください。")
                               .arg(MaxPhotoBytes / (1024 * 1024))
                               .arg(name),
                           path);
    const QByteArray bytes = file.readAll();
    try {
        // The image is discarded; decoding only proves the bytes are a complete JPEG before they
        // are returned whole.
        decodeJpeg(bytes);
    } catch (const PictureError& e) {
        // Rethrown with the file name added to the text, and the path put in front of libjpeg's
        // detail.
        throw PictureError(QString::fromUtf8(e.what()) + QString("\nファイル「%1」の代わりに別の写真を選んでください。").arg(name),
                           path + "\n" + e.details());
    }
    return bytes;
}

PictureView::PictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void PictureView::setImage(const QImage& image) {
    image_ = image;
    refresh();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// Each refresh scales a copy from the stored full-size image to the label's current size, so
// repeated resizes never lose quality.
void PictureView::refresh() {
    if (image_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(QPixmap::fromImage(image_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

std::optional<QString> choosePictureFile(QWidget* parent) {
    if (chooser())
        return chooser()->choose(parent);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                      "JPEG (*.jpg *.jpeg);;すべてのファイル (*)");
    // The dialog returns an empty name on cancel.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

PictureChooserBackend* setPictureChooserBackend(PictureChooserBackend* backend) {
    PictureChooserBackend* previous = chooser();
    chooser() = backend;
    return previous;
}

// Installing itself yields the backend it replaces, which the destructor restores; nested choosers
// therefore have to end in reverse order.
ScopedPictureChooser::ScopedPictureChooser() : previous_(setPictureChooserBackend(this)) {}

ScopedPictureChooser::~ScopedPictureChooser() {
    setPictureChooserBackend(previous_);
}

std::optional<QString> ScopedPictureChooser::choose(QWidget*) {
    // Every call is counted, including those answered with cancel because the queue is empty.
    ++count_;
    if (answers_.empty())
        return std::nullopt;
    std::optional<QString> a;
    a.swap(answers_.front());
    answers_.pop_front();
    return a;
}

} // namespace platform::ui
