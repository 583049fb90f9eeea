// The table properties dialog: a new table's shape, or an existing table's properties,
// with the column widths set by dragging the sections of a header bar over a sketch.
#pragma once

#include "app/logic/TableProperties.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tavo {

namespace form {
class RadioGroup;
}
using form::RadioGroup;

// The header bar: one section a column, whose right edges are dragged.
class TableHeaderBar : public QWidget {
    Q_OBJECT
public:
    explicit TableHeaderBar(QWidget* parent);
    void SetSections(const std::vector<int>& widths, const std::vector<QString>& captions);
    const std::vector<int>& SectionWidths() const { return widths_; }
    // The x of the right edge of section c.
    int SectionEdge(int c) const;

    // Section c dragged to a width: true keeps it, false puts it back.
    std::function<bool(int c, int width)> Sizing;
    // The drag ended.
    std::function<void()> Sized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int EdgeAt(int x) const;
    std::vector<int> widths_;
    std::vector<QString> captions_;
    int dragged_ = -1;
};

class TfTabs : public QDialog {
    Q_OBJECT
public:
    explicit TfTabs(QWidget* parent = nullptr);

    void PrepareNewTable() { Logic.PrepareNewTable(); }
    void SetTableIndex(int32_t index) { Logic.SetTableIndex(index); }
    // The table after OK: kind 8 in the top byte, the index below; -1 until then.
    int32_t TableRef() const { return Logic.TableRef; }

    void FormShow();
    void Aggiorna();
    void SERigheChange();
    void SEcolonneChange();
    void AssegnaSbarra();
    bool Header1Sizing(int column, int width);
    void Header1Sized();
    void BokClick();
    void BDomandaClick();

    TableProperties Logic;

    QLineEdit* Etitolo;
    QWidget* PRigheCol;
    QSpinBox *SERighe, *SEcolonne, *SEBordo, *SEcellspace, *SEcellpadd, *SEwidth, *SEHeight;
    QLabel *LabelHeight, *LNuova, *LVecchia, *Label1;
    RadioGroup *RAllineaH, *RAllineaV;
    TableHeaderBar* Header1;
    QWidget* Pbox;
    QPushButton *Bok, *Button1, *BDomanda;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Sketch;
    TableForm ReadForm() const;
    bool loading_ = false;
    int headerWidth_ = 100;
};

} // namespace tavo
