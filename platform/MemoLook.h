// Read-only memos are drawn on the button-face colour, as the system's are.
#pragma once

#include <QPalette>
#include <QPlainTextEdit>

namespace tavo {

inline void UseButtonFace(QPlainTextEdit& memo) {
    QPalette pal = memo.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Base, pal.color(group, QPalette::Button));
    memo.setPalette(pal);
}

} // namespace tavo
