// The start-up benchmark's reference: the least a Qt program does to show the same
// cover page, given as HTML, in a 620x550 rich-text box, ending after its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QFile>
#include <QTextEdit>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QTextEdit page;
    page.resize(620, 550);
    page.setHtml(QString::fromLatin1(file.readAll()));
    FirstPaint quit;
    page.viewport()->installEventFilter(&quit);
    page.show();
    return app.exec();
}
