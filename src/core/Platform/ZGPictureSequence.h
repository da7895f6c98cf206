#pragma once

#include <QImage>
#include <QString>
#include <memory>

class QImageReader;

// The pictures of a file read in order (a GIF's pictures, a TIFF's pages), each as
// ZGCreateThumbnailFromFile reads a first picture: orientation applied, scaled down
// to maxPixelSize. A GIF's pictures build on each other and can only be read from
// the start; a TIFF's pages are reached directly. One thread at a time.
class ZGPictureSequence
{
public:
    ZGPictureSequence(const QString &path, double maxPixelSize);
    ~ZGPictureSequence();
    ZGPictureSequence(const ZGPictureSequence &) = delete;
    ZGPictureSequence &operator=(const ZGPictureSequence &) = delete;

    QString path() const { return m_path; }
    // The number (0-based) of the picture next() answers.
    int nextIndex() const { return m_next; }
    // Whether pictureAt(index) can go there: it lies ahead, or pages can be jumped to.
    bool canReach(int index) const;

    // The next picture; null at the file's end or when a picture fails to decode (a
    // reader without a reliable position), and every call after.
    QImage next();
    // Picture index, reading forward to it; null where canReach does not hold or
    // the file has no such picture.
    QImage pictureAt(int index);

private:
    bool stepToNext();

    QString m_path;
    double m_maxPixelSize;
    std::unique_ptr<QImageReader> m_reader;
    int m_next = 0;
    bool m_atNext = true; // the reader stands at picture m_next, not past it
};
