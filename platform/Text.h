// The one place where Windows-1252 bytes meet Qt's Unicode strings (the widget edge).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavo {

QString ToQString(std::string_view cp1252);
// Characters with no Windows-1252 form become '?'.
std::string FromQString(const QString& text);

// A file name as the file system stores it (its bytes) and as Qt shows it: the one way
// paths cross the widget edge.
QString PathToQString(std::string_view path);
std::string PathFromQString(const QString& path);

} // namespace tavo
