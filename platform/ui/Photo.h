// Residents' photos: JPEG bytes decoded with libjpeg (a damaged file is an error, never a crash),
// shown scaled to fit and centred, and the open-picture dialog as a replaceable service.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QString>
#include <deque>
#include <optional>
#include <stdexcept>

namespace platform::ui {

// A picture that cannot be read: a Japanese text naming the file (when there is one) and what to do;
// the path and the system's or libjpeg's reason only as the details.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const QString& text, const QString& details = QString());
    const QString& details() const { return details_; }

private:
    QString details_;
};

// A photo is stored whole in the resident's row: a larger file is refused before it is read.
inline constexpr qint64 MaxPhotoBytes = 10 * 1024 * 1024;

// Decodes JPEG data; PictureError for anything that is no complete JPEG or has bytes after its end.
QImage decodeJpeg(const QByteArray& data);
// The file's bytes, checked to decode as a JPEG; PictureError when missing, unreadable or no JPEG.
QByteArray readJpegFile(const QString& path);

// A label that shows a picture stretched proportionally to fit and centred.
class PictureView : public QLabel {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

signals:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refresh();
    QImage image_;
};

// The open-picture dialog: the chosen file, or nullopt when cancelled.
std::optional<QString> choosePictureFile(QWidget* parent);

class PictureChooserBackend {
public:
    virtual ~PictureChooserBackend() = default;
    virtual std::optional<QString> choose(QWidget* parent) = 0;
};

// Installs a backend (nullptr: the real dialog) and returns the one it replaces.
PictureChooserBackend* setPictureChooserBackend(PictureChooserBackend* backend);

// For tests: installed for its lifetime; each dialog takes the next queued answer (a file, or
// nullopt for cancel); with the queue empty the dialog is cancelled.
class ScopedPictureChooser : public PictureChooserBackend {
public:
    ScopedPictureChooser();
    ~ScopedPictureChooser() override;
    ScopedPictureChooser(const ScopedPictureChooser&) = delete;
    ScopedPictureChooser& operator=(const ScopedPictureChooser&) = delete;

    void answer(std::optional<QString> file) { answers_.push_back(std::move(file)); }
    int count() const { return count_; }
    std::optional<QString> choose(QWidget* parent) override;

private:
    PictureChooserBackend* previous_;
    std::deque<std::optional<QString>> answers_;
    int count_ = 0;
};

} // namespace platform::ui
