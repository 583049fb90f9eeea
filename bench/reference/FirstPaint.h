// The reference programs' ending: the event loop quits after the watched widget's
// first paint, as the program does when the start-up benchmark asks it to.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>

class FirstPaint : public QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};
