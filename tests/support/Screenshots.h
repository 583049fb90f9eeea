// Where widget tests save what a window shows: the build's screenshots folder, and
// its xvfb folder in the run on the virtual X server, so the two runs never share a file.
#pragma once

#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>

namespace tavo::test {

inline std::filesystem::path ScreenshotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TAVO_BINARY_DIR) / "screenshots";
    if (QGuiApplication::platformName() == QLatin1String("xcb")) dir /= "xvfb";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

inline bool SaveScreenshot(QWidget& widget, const std::string& name) {
    return widget.grab().save(QString::fromStdString(ScreenshotPath(name).string()));
}

} // namespace tavo::test
