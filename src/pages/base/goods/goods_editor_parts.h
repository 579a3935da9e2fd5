#pragma once

#include "entity/base/goods_list_entity.h"

#include <QPointer>
#include <QString>

#include <optional>

class GoodsInfoModel;
class GreyDivider;
class GridEditorController;
class QLabel;
class QVBoxLayout;
class QWidget;
class TextEditor;

// The pieces the editors of a goods share: the ordinary goods editor and the service goods page.
namespace GoodsEditorParts {

// A row's title in the page's text style.
QLabel *fieldTitle(const QString &text);
// A title followed by a red star: a field the goods cannot be saved without.
QWidget *requiredTitle(const QString &text);
// The grey band that opens a section; a long title wraps.
GreyDivider *band(const QString &title);
// A section on the card colour, edge to edge: the section keeps its own paddings.
QWidget *onCard(QWidget *section);
// The status word between "┋" marks, then what disabling means.
QString statusCaption(qint64 status);

// Gives the saved goods what the opener shows of it: the prices of the chosen unit's default
// package as the matrix holds them, none when the unit has no default package or the matrix no row
// for it, and the names of the chosen class and unit.
void describeSaved(GoodsListData &saved, GoodsInfoModel &model, const GridEditorController &prices);

// The name field of a goods editor: one line, or two once the name (13.6 a character and 100 of
// room) is wider than the page. Only the field is swapped, so the other entries keep what they
// show, and the typing goes on in the new field.
class NameField
{
public:
    struct Params
    {
        // Drawn with the red star.
        QString title;
        QString objectName;
        int titleWidth = 75;
        std::optional<QString> hint;
    };

    NameField(QWidget *page, GoodsInfoModel &model, Params params);

    // A box holding a field sized for the page's width; with autofocus the field takes the focus
    // when it is first shown.
    QWidget *build(bool autofocus);
    // Swaps the field for one of the other height when the name's width asks for it; the page's
    // focus proxy, when it was the old field, becomes the new one.
    void fit();
    // The field shown now; none while no field was built.
    TextEditor *field() const;
    // Forgets the field, whose body is being built anew.
    void clear();

private:
    int linesWanted() const;
    QWidget *buildEditor(int lines);

    QWidget *m_page;
    GoodsInfoModel &m_model;
    Params m_params;
    QPointer<TextEditor> m_field;
    QPointer<QVBoxLayout> m_slot;
    QPointer<QWidget> m_editor;
    int m_lines = 1;
    bool m_autofocus = false;
};

} // namespace GoodsEditorParts
