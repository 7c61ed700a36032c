#include "gui/eye_icon.h"

#include "gui/night_vision.h"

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
    const QPixmap eye(eye_xpm);
    if (!night_vision)
        return QIcon(eye);
    // The outline glows, the white ground turns dark.
    return QIcon(QPixmap::fromImage(night_vision_image(eye.toImage(), true)));
}
