#include "app/eye_icon.h"

#include <QImage>
#include <QPixmap>

namespace {

// An oval outline with a round pupil, in 13 grey levels on a white ground.
const char *const eye_xpm[] = {
    "20 14 13 1",
    "a c #a6a6a6",
    "b c #adadad",
    "c c #b5b5b5",
    "d c #bcbcbc",
    "e c #c4c4c4",
    "f c #cbcbcb",
    "g c #d2d2d2",
    "h c #dadada",
    "i c #e1e1e1",
    "j c #e9e9e9",
    "k c #f0f0f0",
    "l c #f8f8f8",
    "  c #ffffff",
    "      khgeeghk      ",
    "   kfbaabccbaabfk   ",
    "  gaaeil    lieaag  ",
    " eack          kcae ",
    "gacl    jeej    lcag",
    "aaj    jaaaaj    jaa",
    "ab     eaaaae     ba",
    "ab     eaaaae     ba",
    "aaj    jaaaaj    jaa",
    "gacl    jeej    lcag",
    " eack          kcae ",
    "  gaaeil    lieaag  ",
    "   kfbaabccbaabfk   ",
    "      khgeeghk      "
};

} // namespace

QIcon eye_icon(bool night_vision)
{
    if (!night_vision)
        return QIcon(QPixmap(eye_xpm));
    // The darker a grey, the brighter its red: the outline glows, the ground stays dark.
    QImage image = QPixmap(eye_xpm).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(16 + 2 * (255 - qGray(image.pixel(x, y))), 0, 0));
    return QIcon(QPixmap::fromImage(image));
}
