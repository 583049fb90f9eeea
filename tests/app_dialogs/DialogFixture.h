// The object dialogs on their own: a hypertext in the store, pages shown by the real
// page load, pictures read from files, a dialog shown and pressed with the mouse.
#pragma once

#include "document/ImageCache.h"
#include "document/ObjectStore.h"
#include "platform/PictureFile.h"
#include "platform/Text.h"

#include "RecordingEditorApplication.h"
#include "Screenshots.h"
#include "ScriptedMessageSink.h"
#include "TempDir.h"
#include "WidgetActions.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        previousLoader_ = SetPictureLoader(&pictures_);
    }
    void TearDown() override {
        SetPictureLoader(previousLoader_);
        ResetDocument();
    }

    static int32_t Page(const std::string& title,
                        const std::string& markup = "Testo della pagina.<BR>") {
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign(title);
        ObjectStore.Page(p).SetStoredText(markup + '\0');
        return p;
    }
    // A picture object on a BMP file of its own.
    int32_t Picture(const std::string& alias, QColor colour) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (dir / (alias + ".bmp")).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        const int32_t i = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(i);
        r.Status = 1;
        r.Alias.assign(alias);
        r.Path.assign(path);
        r.Width = 60;
        r.Height = 40;
        return i;
    }
    static int32_t EmbeddedFile(const std::string& name) {
        const int32_t f = AllocObjectSlot(genLink);
        ObjectStore.GenLink(f).Status = 0;
        ObjectStore.GenLink(f).FileName.assign(name);
        return f;
    }

    // The dialog on screen, laid out, as a modal dialog shows it.
    static void Show(QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    TempDir dir;
    ScriptedMessageSink boxes;
    // What the editors of the dialogs' previews are made with.
    RecordingEditorApplication editors;

private:
    PictureFileLoader pictures_;
    PictureLoader* previousLoader_ = nullptr;
};

} // namespace tavo::test
