/*
 * Answers the command line first and, if that gave no exit status, opens the window and runs the
 * event loop.
 */
#include "app/command_line.h"
#include "app/quit_signals.h"
#include "app/zor_obj_list.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Answered without a display: the windows' application needs one.
    std::optional<int> answered;
    {
        // Gone at the closing brace, since Qt allows one application object at a time.
        QCoreApplication asked(argc, argv);
        answered = answer_command_line(QCoreApplication::arguments());
    }
    if (answered)
        return *answered;
    QApplication application(argc, argv);
    ZOR_Obj_List window;
    ZOR_quit_signals quit_signals([&window] { window.quit_at_once(); });
    window.show();
    return application.exec();
}
