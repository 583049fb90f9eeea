// The editor program; started as tavord it is the reader.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("TAVO-new");
    w.show();
    return app.exec();
}
