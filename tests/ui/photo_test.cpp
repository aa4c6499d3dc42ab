// Photos: JPEG bytes decode, damaged ones give an error (never a crash), and the picture chooser is
// scripted without a dialog.
#include "platform/ui/Photo.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {
// Builds a w×h picture filled with one colour and encodes it as JPEG into memory through a
// QBuffer, so the tests need no file on disk.
QByteArray jpegOf(int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}
} // namespace

TEST(Photo, DecodesAJpeg) {
    const QImage img = decodeJpeg(jpegOf(40, 30, Qt::red));
    EXPECT_EQ(img.size(), QSize(40, 30));
    // JPEG is lossy, so the centre pixel (20, 15) of the 40×30 red picture is checked against a
    // threshold rather than for exact equality.
    EXPECT_GT(qRed(img.pixel(20, 15)), 200);
}

TEST(Photo, DamagedDataIsAnError) {
    const QByteArray good = jpegOf(64, 48, Qt::blue);
    QByteArray flipped = good;
    // Only the first byte is changed, so the rest of the picture stays intact.
    flipped[0] = 'X';
    // Each bad input must throw PictureError, including empty data and the first half of a good
    // picture. The streamed size tells which input failed.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a picture"), good.left(good.size() / 2),
                                  flipped, QByteArray("\xFF\xD8\xFF", 3)})
        EXPECT_THROW(decodeJpeg(bad), PictureError) << bad.size();
}

TEST(Photo, FileBytesAreReturnedUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    const QByteArray bytes = jpegOf(10, 10, Qt::green);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The bytes come back exactly as they were written, and a missing file throws instead of
    // returning empty data.
    EXPECT_EQ(readJpegFile(path), bytes);
    EXPECT_THROW(readJpegFile(dir.filePath("missing.jpg")), PictureError);
    QFile t(dir.filePath("b.jpg"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("text");
    t.close();
    try {
        readJpegFile(dir.filePath("b.jpg"));
        FAIL();
    } catch (const PictureError& e) {
        // The error message must name the file that failed.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("b.jpg"));
    }
}

TEST(Photo, OnlyAWholePictureOfAllowedSizeIsRead) {
    QTemporaryDir dir;
    const QByteArray good = jpegOf(16, 16, Qt::green);
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* message; // the Japanese line the error starts with
    };
    // junk is a valid picture with 1024 extra bytes after it, and it is still refused. huge
    // appends MaxPhotoBytes zero bytes, so it exceeds the limit by the picture's own size.
    const Case cases[] = {
        {"junk.jpg", good + QByteArray(1024, 'x'), "写真を読み込めません。"},
        {"cut.jpg", good.left(good.size() / 2), "写真を読み込めません。"},
        {"huge.jpg", good + QByteArray(int(MaxPhotoBytes), '\0'), "写真のファイルが大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile f(dir.filePath(c.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            readJpegFile(f.fileName());
            FAIL();
        } catch (const PictureError& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.message))) << e.what();
            EXPECT_TRUE(text.contains(c.file)) << e.what();
        }
    }
}

TEST(Photo, ViewScalesProportionallyAndCentres) {
    PictureView v;
    v.resize(296, 257);
    v.setImage(QImage(512, 384, QImage::Format_RGB32));
    // The two fit factors are 296/512 ≈ 0.578 for width and 257/384 ≈ 0.669 for height. The
    // smaller one wins, so the height becomes 384·296/512 = 222, and the spare vertical space is
    // centred.
    EXPECT_EQ(v.pixmap().size(), QSize(296, 222));
    EXPECT_EQ(v.alignment(), Qt::AlignCenter);
}

TEST(Photo, ChooserIsScripted) {
    ScopedPictureChooser chooser;
    // Answers are consumed in order, one per call. The third call finds none left and gets
    // nullopt. count still includes that third call, giving 3.
    chooser.answer(QString("/tmp/x.jpg"));
    chooser.answer(std::nullopt);
    EXPECT_EQ(choosePictureFile(nullptr), QString("/tmp/x.jpg"));
    EXPECT_EQ(choosePictureFile(nullptr), std::nullopt);
    EXPECT_EQ(choosePictureFile(nullptr), std::nullopt);
    EXPECT_EQ(chooser.count(), 3);
}
