/*
 * Walks a screen's widget tree and collects one line of text for each layout problem found in its
 * texts. checkTree picks the widgets of the screen's own window, hands labels, buttons, editors,
 * tab bars and grids to the check for their kind, then compares texts with each other for overlap.
 * The checks share one growing list, so an empty list after a run means nothing was reported.
 * Widths are worked out again from font and style metrics, not read from drawn pixels. Some steps
 * ask isVisible(), which is false while the window is hidden, so show the window before checking.
 */
#pragma once

// What the screens' own layouts make of their texts, for tests that look at a screen in a language.

#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "util/translate.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace textfit {

// The single character U+2026; three plain dots do not count as an ellipsis here.
inline const QChar kEllipsis(0x2026);

inline QString describe(const QWidget *w)
{
    // className() gives the nearest class declared with Q_OBJECT, so a subclass without that macro
    // is reported under its base.
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->objectName() + u'"';
}

// The text as drawn: mnemonic markers out, rich text as its plain text.
inline QString shownText(const QString &text, bool rich)
{
    if (rich) {
        // Parsing as HTML drops the tags and resolves entities, leaving the characters that take
        // up room.
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    QString plain = text;
    // A doubled ampersand is drawn as one, so it is parked as U+0001 while the single markers go:
    // "Save && E&xit" becomes "Save & Exit". Removing first would lose both.
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(u'&');
    plain.replace(u'\x01', u'&');
    return plain;
}

// The widget's parent, and the nearest named widget above it when the parent has no name.
inline QString placeOf(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    if (!p)
        return QStringLiteral("the window");
    QString out = describe(p);
    // The search stops at the first named ancestor; if none has a name, the parent's description
    // stands alone.
    if (p->objectName().isEmpty())
        for (const QWidget *a = p->parentWidget(); a; a = a->parentWidget())
            if (!a->objectName().isEmpty()) {
                out += QStringLiteral(" under ") + describe(a);
                break;
            }
    return out;
}

inline bool elided(const QString &shown)
{
    // Trailing spaces are ignored, and an ellipsis that belongs to the wording counts the same as
    // one added by a widget.
    return shown.trimmed().endsWith(kEllipsis);
}

// A colon of the Chinese form straight after a Latin letter, where the language writes its own.
inline bool latinThenWideColon(const QString &text)
{
    // The bound i > 0 ends the loop on -1 and also leaves a character before the colon, so before
    // starts at 0 or higher.
    for (qsizetype i = text.indexOf(QChar(0xFF1A)); i > 0; i = text.indexOf(QChar(0xFF1A), i + 1)) {
        qsizetype before = i - 1;
        // Spaces between word and colon are stepped over: in "Tel ：" the colon is at 4, before
        // moves from 3 to 2, and the "l" there makes the result true.
        while (before > 0 && text.at(before).isSpace())
            --before;
        if (text.at(before).script() == QChar::Script_Latin && text.at(before).isLetter())
            return true;
    }
    return false;
}

// What the screens' own layouts make of their texts: each text whole in its box, or cut with an
// ellipsis by its widget, the hints of empty fields whole, no Latin word followed by the Chinese
// colon, and no two texts of one parent drawn over each other.
class TextFit
{
public:
    // One message per finding, in the order the checks ran. Nothing here clears it, so a second
    // checkTree on the same object adds to the first one's findings.
    QStringList problems;

    // findChildren returns descendants, not the screen itself, so a text held directly by the
    // screen widget is not measured by these loops.
    void checkTree(QWidget *screen)
    {
        // isVisibleTo asks whether the label would show once its window does. Comparing windows
        // leaves out labels in dialogs and popups that are children of the screen but have their
        // own window.
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (label->isVisibleTo(screen->window()) && label->window() == screen->window())
                checkLabel(label);
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(screen->window()) && button->window() == screen->window())
                checkButton(button);
        for (TextEditor *editor : screen->findChildren<TextEditor *>())
            if (editor->isVisibleTo(screen->window()) && editor->window() == screen->window())
                checkHint(editor);
        // The rich text is looked for by a cast on each widget, and it is judged for its colon but
        // not for its width.
        for (QWidget *w : screen->findChildren<QWidget *>())
            if (auto *rich = dynamic_cast<SuperRichText *>(w);
                rich && w->isVisibleTo(screen->window()) && w->window() == screen->window())
                checkColon(w, rich->plainText());
        for (QTabBar *bar : screen->findChildren<QTabBar *>())
            if (bar->isVisibleTo(screen->window()))
                checkTabs(bar);
        for (FormGrid *grid : screen->findChildren<FormGrid *>())
            if (grid->isVisibleTo(screen->window()) && grid->grid())
                checkTitles(grid->grid());
        checkOverlaps(screen);
        checkSiblings(screen);
    }

    // Asks the style where it would put each tab's text and compares that box with the text's
    // width. It is public, so a test can hand it a single bar.
    void checkTabs(QTabBar *bar)
    {
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = shownText(bar->tabText(i), false);
            if (text.trimmed().isEmpty() || elided(text))
                continue;
            // The option carries what takes room from the text, namely icon, shape and side
            // buttons; without them the style would return a box wider than the real one.
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = bar->tabRect(i);
            // The style gets the raw text with its mnemonic markers, while the width below is
            // measured on the text without them.
            opt.text = bar->tabText(i);
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.shape = bar->shape();
            if (QWidget *b = bar->tabButton(i, QTabBar::LeftSide))
                opt.leftButtonSize = b->size();
            if (QWidget *b = bar->tabButton(i, QTabBar::RightSide))
                opt.rightButtonSize = b->size();
            const QRect box = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            const int need = fm.horizontalAdvance(text);
            // The bar's own elision cuts with an ellipsis when it must.
            if (need > box.width() && bar->elideMode() == Qt::ElideNone)
                problems << QStringLiteral("cut: tab %1 of %2, text \"%3\": width %4 in a box of %5")
                                .arg(i)
                                .arg(describe(bar), text)
                                .arg(need)
                                .arg(box.width());
        }
    }

private:
    // The hint counts only while the editor is empty. Any difference between the whole hint and
    // the shown one is reported, so no width needs measuring here.
    void checkHint(TextEditor *editor)
    {
        if (!editor->text().isEmpty())
            return;
        const QString hint = editor->wholeHint();
        if (editor->shownHint() != hint)
            problems << QStringLiteral("cut: hint of %1 in %2, \"%3\" drawn as \"%4\"")
                            .arg(describe(editor), placeOf(editor), hint, editor->shownHint());
        checkColon(editor, hint);
    }

    void checkColon(const QWidget *w, const QString &text)
    {
        if (latinThenWideColon(text))
            problems << QStringLiteral("colon: %1 in %2, text \"%3\"").arg(describe(w), placeOf(w), text);
    }

    // need and box are pixels along the dimension that what names, so a text too tall for its box
    // passes "height".
    void cut(const QWidget *w, const QString &text, int need, int box, const char *what = "width")
    {
        problems << QStringLiteral("cut: %1 in %2, text \"%3\": %4 %5 in a box of %6")
                        .arg(describe(w), placeOf(w), text, QString::fromLatin1(what))
                        .arg(need)
                        .arg(box);
    }

    void checkLabel(QLabel *label)
    {
        // An ElidedLabel cuts its own text with an ellipsis, which is an accepted outcome, so it
        // is left out before anything is measured.
        if (label->text().trimmed().isEmpty() || dynamic_cast<ElidedLabel *>(label))
            return;
        // Under AutoText the same Qt guess that QLabel uses decides whether the text is rich, so
        // tags are not measured as if they were drawn.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        const QString text = shownText(label->text(), rich);
        // The colon is judged before the return below, so a text ending in an ellipsis still has
        // its colon checked.
        checkColon(label, text);
        if (text.trimmed().isEmpty() || elided(text))
            return;
        const int m = label->margin();
        // QLabel's margin lies inside its contents rectangle, so it comes off each side before
        // comparing.
        const QRect box = label->contentsRect().adjusted(m, m, -m, -m);
        const QFontMetrics fm(label->font());
        if (label->wordWrap()) {
            // Wrapped text may take more lines; it must still fit the box's height, and no word
            // may be wider than the box.
            const QRect need = fm.boundingRect(box, int(Qt::TextWordWrap | label->alignment()), text);
            // Wrapping breaks between words, so a width beyond the box means one word is too long.
            // Height is asked second, which keeps it to one report per label.
            if (need.width() > box.width())
                cut(label, text, need.width(), box.width());
            else if (need.height() > box.height())
                cut(label, text, need.height(), box.height(), "height");
            return;
        }
        int need = 0;
        // Without word wrap only explicit line breaks count. The widest line sets the width and
        // the line count sets the height: 3 lines of 16 need 48, which a box of 40 cuts.
        const QStringList lines = text.split(u'\n');
        for (const QString &line : lines)
            need = std::max(need, fm.horizontalAdvance(line));
        if (const int high = int(lines.size()) * fm.height(); high > box.height())
            cut(label, text, high, box.height(), "height");
        else if (need > box.width())
            cut(label, text, need, box.width());
        else
            checkClip(label, text, need, box, label->alignment());
    }

    // A text whole in its own box may still be cut by an ancestor narrower than that box, unless
    // the cut is a view that scrolls sideways, where what lies out of view is only scrolled away.
    void checkClip(const QWidget *w, const QString &text, int need, const QRect &box, Qt::Alignment align)
    {
        // A visible horizontal scroll bar on an enclosing area, at whatever depth below the
        // window, ends the check.
        for (const QWidget *a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(a);
                area && area->horizontalScrollBar()->isVisible())
                return;
        // Finds where the text starts inside its box. With a box from 0, 100 wide, and a text of
        // 40, that is 0 at the left, 60 at the right and 30 centred. QRect::right() is the last
        // pixel inside, hence the + 1.
        int left = box.left();
        if (align & Qt::AlignRight)
            left = box.right() + 1 - need;
        else if (align & Qt::AlignHCenter)
            left = box.left() + (box.width() - need) / 2;
        const QRect seen = seenRect(w);
        // Scrolled up or down out of view, it is not judged sideways.
        if (seen.height() < w->height())
            return;
        const int x = w->mapTo(w->window(), QPoint(left, 0)).x();
        // Length shared by the text's span and the visible span. A text of 40 at x 60, seen up to
        // pixel 79, gives min(100, 80) - 60 = 20, so half is reported hidden. The value is
        // negative when the spans do not meet, so the message clamps it to 0.
        const int shown = std::min(x + need, seen.right() + 1) - std::max(x, seen.left());
        if (shown < need)
            problems << QStringLiteral("cut by an ancestor: %1 in %2, text \"%3\": width %4, %5 of it in view")
                            .arg(describe(w), placeOf(w), text)
                            .arg(need)
                            .arg(std::max(shown, 0));
    }

    void checkButton(QAbstractButton *button)
    {
        const QString text = shownText(button->text(), false);
        checkColon(button, text);
        if (text.trimmed().isEmpty() || elided(text))
            return;
        // An icon-only tool button does not draw its text, so there is nothing to fit.
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QFontMetrics fm(button->font());
        int need = fm.horizontalAdvance(text);
        // An icon above the text does not add to the width; one beside it adds its own width and 4
        // pixels more, so a text of 50 with a 16 pixel icon needs 70.
        const bool iconBeside =
            !button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
        if (iconBeside)
            need += button->iconSize().width() + 4;
        QStyle *style = button->style();
        // The indicator and its spacing come from the style, since they share the line with the
        // text and differ between styles.
        if (qobject_cast<QCheckBox *>(button))
            need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        else if (qobject_cast<QRadioButton *>(button))
            need += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        // need covers icon and indicator as well as text, so checkClip treats them as one block,
        // placed left for check boxes and radio buttons and centred for other buttons.
        if (need > button->contentsRect().width())
            cut(button, text, need, button->contentsRect().width());
        else
            checkClip(button, text, need, button->contentsRect(),
                      qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) ? Qt::AlignLeft
                                                                                                : Qt::AlignHCenter);
    }

    void checkTitles(DataGrid *grid)
    {
        for (DataGridStackName name : {DataGridStackName::LeftFrozenColumns, DataGridStackName::BodyColumns,
                                       DataGridStackName::RightFrozenColumns}) {
            // A part that is not a column strip, or is hidden, is passed over, so a grid without
            // frozen columns is fine.
            auto *strip = dynamic_cast<DataColumnsStrip *>(grid->part(name));
            if (!strip || !strip->isVisible())
                continue;
            for (const DataColumnPtr &column : strip->columns()) {
                DataBaseColumn *cell = strip->cellOf(column->field);
                const QRect box = strip->titleRect(column->field);
                // Titles scrolled partly out of the strip are clipped by it, not by their own box.
                if (!cell || box.isEmpty() || !strip->rect().contains(box) || cell->title().titleWidget())
                    continue;
                const QRectF textBox = cell->title().geometry(QRectF(box)).text;
                // The text the strip paints: the title whole, or cut by the title with an ellipsis.
                const QString shown = cell->title().shownTitle(QRectF(box));
                const double need = strip->fonts().titleMetrics.horizontalAdvance(shown);
                // Three outcomes: a title altered without an ellipsis is "changed"; a whole or
                // elided one must still fit its text box; otherwise it passes. The half pixel
                // absorbs fractional widths, so 80.4 in a box of 80 passes and 80.6 does not.
                if (shown != column->title && !elided(shown))
                    problems << QStringLiteral("changed: grid column title \"%1\" (field %2) of %3 drawn as \"%4\"")
                                    .arg(column->title, column->field, describe(grid), shown);
                else if (need > textBox.width() + 0.5)
                    problems << QStringLiteral(
                                    "cut: grid column title \"%1\" (field %2) of %3: width %4 in a box of %5")
                                    .arg(shown, column->field, describe(grid))
                                    .arg(need, 0, 'f', 1)
                                    .arg(textBox.width(), 0, 'f', 1);
            }
        }
    }

    static QString textOf(const QWidget *w)
    {
        if (auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        // An empty line edit draws its placeholder, so that counts as its text.
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            return e->text().isEmpty() ? e->placeholderText() : e->text();
        return {};
    }

    static bool readable(const QString &text)
    {
        // One letter or digit is enough, and Chinese characters count as letters; symbols and
        // private-use icon glyphs do not.
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    }

    // A shown text of w or of a widget inside it, words before icon glyphs.
    static QString firstText(const QWidget *w)
    {
        QString glyph = textOf(w).trimmed();
        if (readable(glyph))
            return glyph;
        for (const QWidget *c : w->findChildren<QWidget *>())
            if (c->isVisibleTo(w)) {
                const QString text = textOf(c).trimmed();
                if (readable(text))
                    return text;
                // Keeps the first non-empty glyph as a fallback, so a widget holding nothing but
                // icons still returns something and takes part in checkSiblings.
                if (glyph.isEmpty())
                    glyph = text;
            }
        return glyph;
    }

    // Two children of one parent side by side, each holding a text, that its layout pushed into
    // each other. A child laid wholly over another (a bar over a full-size body) is meant so; its
    // texts are checked one by one by checkOverlaps.
    void checkSiblings(QWidget *screen)
    {
        // The screen goes in by hand because findChildren leaves it out, and its direct children
        // need comparing too.
        QList<QWidget *> parents{screen};
        parents += screen->findChildren<QWidget *>();
        for (QWidget *parent : parents) {
            if (parent->window() != screen->window() || !parent->isVisibleTo(screen->window()))
                continue;
            QList<QWidget *> held;
            for (QObject *o : parent->children())
                if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && w->isVisibleTo(parent) &&
                                                          !w->geometry().isEmpty() && !firstText(w).trimmed().isEmpty())
                    held << w;
            // Geometries of siblings share the parent's coordinates, so they compare directly. A
            // child at 0 of width 100 and one at 90 of width 50 on the same row are reported; at
            // 100 they merely touch and pass.
            for (int i = 0; i < held.size(); ++i)
                for (int j = i + 1; j < held.size(); ++j)
                    if (const QRect a = held[i]->geometry(), b = held[j]->geometry();
                        a.intersects(b) && !a.contains(b) && !b.contains(a))
                        problems << QStringLiteral("overlap in %1: %2 (\"%3\") at %4 and %5 (\"%6\") at %7")
                                        .arg(describe(parent), describe(held[i]), firstText(held[i]),
                                             rectText(held[i]->geometry()), describe(held[j]), firstText(held[j]),
                                             rectText(held[j]->geometry()));
        }
    }

    static QString rectText(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // What of w its ancestors let be seen, in the window's coordinates.
    static QRect seenRect(const QWidget *w)
    {
        QRect seen(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        // Each ancestor below the window trims the rectangle. The window itself does not, so a
        // widget past the window's edge still counts as seen. A widget clipped away entirely gives
        // an empty rectangle.
        for (const QWidget *a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
            seen &= QRect(a->mapTo(a->window(), QPoint(0, 0)), a->size());
        return seen;
    }

    static const QWidget *commonParent(const QWidget *a, const QWidget *b)
    {
        // Climbing from a, the first ancestor that also holds b is the closest one, which names
        // the layout to look at in the message.
        for (const QWidget *p = a->parentWidget(); p; p = p->parentWidget())
            if (p->isAncestorOf(b))
                return p;
        return a->window();
    }

    // Any two shown texts of the screen, one not inside the other, drawn over the same pixels.
    void checkOverlaps(QWidget *screen)
    {
        // Texts with no visible part are dropped here, so rows scrolled out of a view cannot
        // collide with what is drawn beside it.
        QList<QWidget *> texts;
        for (QWidget *w : screen->findChildren<QWidget *>())
            if (w->window() == screen->window() && w->isVisibleTo(screen->window()) && !textOf(w).trimmed().isEmpty() &&
                !seenRect(w).isEmpty())
                texts << w;
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                QWidget *a = texts[i];
                QWidget *b = texts[j];
                // A widget lies over its own ancestor by nature, so such pairs are skipped. Unlike
                // checkSiblings, one rectangle wholly inside another is still reported.
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect both = seenRect(a) & seenRect(b);
                if (both.isEmpty())
                    continue;
                const QRect ra = seenRect(a), rb = seenRect(b);
                problems << QStringLiteral("overlap in %1: %2 \"%3\" at %4,%5 %6x%7 and %8 \"%9\" at %10,%11 %12x%13")
                                .arg(describe(commonParent(a, b)), describe(a), textOf(a))
                                .arg(ra.x())
                                .arg(ra.y())
                                .arg(ra.width())
                                .arg(ra.height())
                                .arg(describe(b), textOf(b))
                                .arg(rb.x())
                                .arg(rb.y())
                                .arg(rb.width())
                                .arg(rb.height());
            }
    }
};

} // namespace textfit
