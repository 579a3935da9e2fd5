#include "widgets/theme/icon_font.h"

#include "util/utils.h"

#include <QFontDatabase>
#include <QHash>

namespace {
// Code point of the icon font -> code point of the Material Design icon font.
const QHash<int, char16_t> &table()
{
    static const QHash<int, char16_t> t{
        {59095, 0xE880},  // page not found: find_in_page
        {0xE67C, 0xE156}, // empty list: inbox
        {58883, 0xE15B},  // minus: remove
        {59104, 0xE145},  // plus: add
        {58951, 0xE5C5},  // drop-down mark: arrow_drop_down
        {59049, 0xE146},  // dotted add mark: add_box
        {0xF501, 0xF1BE}, // spreadsheet export: table_view
        {0xE61F, 0xEF4F}, // filter: filter_alt
        {58906, 0xE5CA},  // selected tab: check
        {58914, 0xE43E},  // no value to edit: add_photo_alternate
        {59136, 0xE5C9},  // clear the field: cancel
        {59148, 0xE5CC},  // open the chooser: chevron_right
        {59260, 0xE8B6},  // search: search
        {0xE645, 0xE3C2}, // scan a code: crop_free
        {0xE61A, 0xE5CA}, // chosen: check
        {0xE70A, 0xE872}, // clear a list: delete
        {0xE782, 0xE5CF}, // open a combo list: expand_more
        {0xE7D4, 0xE935}, // pick a date in a grid cell: calendar_today
        {0xE7B0, 0xE25A}, // pin to the top: vertical_align_top
        {0xE7DB, 0xF10D}, // pinned: push_pin
        {0xE622, 0xE147}, // add what was not found: add_circle
        {59322, 0xE5CD},  // close a sheet: close
        {58945, 0xE3C9},  // edit a record: edit
        {0xE620, 0xE5CD}, // close a dialog: close
        {0xE7CC, 0xE25D}, // reorder by dragging: drag_handle
        {0xE6A9, 0xE439}, // add a picture: add_a_photo
        {0xE70C, 0xE863}, // replace a picture: autorenew
        {0xE700, 0xE5C9}, // clear a grid filter field: cancel
        // The goods-class tree panel and side bar.
        {0xE649, 0xE5D7}, // expand every class: unfold_more
        {0xE64C, 0xE5D6}, // collapse every class: unfold_less
        {0xE798, 0xE0B8}, // clear the class selection: clear_all
        {0xE647, 0xE315}, // a class with children: keyboard_arrow_right
        {58916, 0xE945},  // drag to resize sideways: drag_indicator
        // The grid's own marks, keyed by the shipped glyph's code point.
        {0xE164, 0xE164}, // a column's sort mark (turned a half turn when ascending): sort
        {0xEF4F, 0xEF4F}, // a filtered column's mark, drawn as an outline: filter_alt
        {0xE5CD, 0xE5CD}, // clear the filter popup, a sharp cross: close
    };
    return t;
}
constexpr char16_t kUnknownGlyph = 0xE887; // help_outline

QString family()
{
    static const QString f = [] {
        const int id =
            QFontDatabase::addApplicationFont(Utils::assetFilePath(QStringLiteral("assets/fonts/MaterialIcons.ttf")));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qWarning() << "the icon font could not be loaded";
            return QStringLiteral("Material Icons");
        }
        return families.first();
    }();
    return f;
}
} // namespace

QString IconFont::glyph(int codePoint)
{
    return QString(QChar(table().value(codePoint, kUnknownGlyph)));
}

bool IconFont::has(int codePoint)
{
    return table().contains(codePoint);
}

QFont IconFont::font(double sizePx)
{
    QFont f(family());
    f.setPixelSize(qMax(1, qRound(sizePx)));
    return f;
}
