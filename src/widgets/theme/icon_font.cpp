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
        {58951, 0xE5C5},  // drop-down mark, a class with children: arrow_drop_down
        {59049, 0xE146},  // dotted add mark, add a picture: add_box
        {0xF501, 0xF1BE}, // spreadsheet export: table_view
        {0xE61F, 0xEF4F}, // filter: filter_alt
        {58906, 0xE5CA},  // selected tab, chosen: check
        {59136, 0xE5C9},  // clear the field, clear a grid filter field: cancel
        {59189, 0xE5D3},  // a shop widget's actions menu: more_horiz
        {59148, 0xE5CC},  // open the chooser, go on (a row's arrow, "更多", "更换"): chevron_right
        {59260, 0xE8B6},  // search: search
        {0xE645, 0xE3C2}, // scan a code: crop_free
        {0xE70A, 0xE872}, // clear a list: delete
        {0xE782, 0xE5CF}, // open a combo list: expand_more
        {0xE7D4, 0xE935}, // pick a date in a grid cell: calendar_today
        {58928, 0xE916},  // choose a period: date_range
        {0xE7B0, 0xE25A}, // pin to the top: vertical_align_top
        {0xE7DB, 0xF10D}, // pinned: push_pin
        {0xE622, 0xE147}, // add what was not found, add a grid row, no value to edit: add_circle
        {59322, 0xE5C4},  // go back, close a sheet or drawer, up one class level: arrow_back
        {58945, 0xE3C9},  // edit a record: edit
        {59202, 0xE63A},  // play a help video: ondemand_video
        {0xE620, 0xE5CD}, // close a dialog: close
        {0xE7CC, 0xE25D}, // reorder by dragging: drag_handle
        {0xE738, 0xE15D}, // take one off a quantity: remove_circle_outline
        {0xE6E1, 0xE148}, // add one to a quantity: add_circle_outline
        {0xE70D, 0xE147}, // choose a variant first: add_circle
        // The class and label tree panels and the partner search page.
        {0xE649, 0xE5D7}, // expand every node: unfold_more
        {0xE64C, 0xE5D6}, // collapse every node: unfold_less
        {0xE798, 0xE0B8}, // clear the selection: clear_all
        {0xE6F3, 0xE5CD}, // close, empty the search, delete a row: close
        {58916, 0xE5D4},  // resize sideways: more_vert
        {59290, 0xE5D3},  // resize up and down: more_horiz
        {58959, 0xE8D1},  // warehouse menu: store
        {0xEA1E, 0xE9E4}, // measure the servers: speed
        {59201, 0xE037},  // play a video: play_arrow
        {59235, 0xE034},  // pause a video: pause
        {59159, 0xE5D0},  // full screen: fullscreen
        {59190, 0xE5D1},  // leave full screen: fullscreen_exit
        // The grid's own marks, keyed by the shipped glyph's code point.
        {0xE164, 0xE164}, // a column's sort mark (turned a half turn when ascending): sort
        {0xEF4F, 0xEF4F}, // a filtered column's mark, drawn as an outline: filter_alt
        {0xE5CD, 0xE5CD}, // clear the filter popup, a sharp cross: close
        {0xE14A, 0xE14A}, // take the last item off a formula: backspace
        // The column configuration dialog, keyed by the shipped glyph's code point.
        {0xE8BA, 0xE8BA}, // restore the default columns: settings_backup_restore
        {0xE8B5, 0xE8B5}, // when a tracked price was last updated: schedule
        {0xE161, 0xE161}, // save the columns: save
        {0xE236, 0xE236}, // text to the left: format_align_left
        {0xE234, 0xE234}, // text in the centre: format_align_center
        {0xE237, 0xE237}, // text to the right: format_align_right
        {0xE24A, 0xE24A}, // a column without a formula: functions
        {0xEA5F, 0xEA5F}, // a column with a formula: calculate
        // The print template editors' tool bars, keyed by the shipped glyph's code point (their
        // alignment marks are the column configuration's above).
        {0xE872, 0xE872}, // delete the selected column: delete
        {0xE22A, 0xE22A}, // no grid lines: border_clear
        {0xE22C, 0xE22C}, // horizontal lines: border_horizontal
        {0xE22F, 0xE22F}, // outline and header lines: border_outer
        {0xE228, 0xE228}, // every line: border_all
        {0xE264, 0xE264}, // show or hide the header: title
        {0xE040, 0xE040}, // repeat goods columns on every line: repeat
        {0xE5C4, 0xE5C4}, // move the column towards the start: arrow_back
        {0xE5C8, 0xE5C8}, // move it towards the end: arrow_forward
        {0xE900, 0xE900}, // narrower: zoom_out
        {0xE8FF, 0xE8FF}, // wider: zoom_in
        {0xE3BE, 0xE3BE}, // a photo within the row height: crop
        {0xE432, 0xE432}, // the whole photo: photo_size_select_actual
        {0xE3C6, 0xE3C6}, // a square of the photo: crop_square
        {0xE14E, 0xE14E}, // cut long text: content_cut
        {0xE25B, 0xE25B}, // wrap long text: wrap_text
        {0xE25A, 0xE25A}, // a whole line above the goods line: vertical_align_top
        {0xE258, 0xE258}, // a whole line below it: vertical_align_bottom
        {0xE8D4, 0xE8D4}, // values across as columns: swap_horiz
        {0xE240, 0xE240}, // a double-height head line: format_line_spacing
        {0xE3C9, 0xE3C9}, // rename the header: edit
        // The form grid's action columns and its column configuration button.
        {59065, 0xE25A}, // pin a row to the top: vertical_align_top
        {59309, 0xE8B8}, // configure the columns: settings
        // A bill's parcel: follow it, copy its tracking number.
        {0xE7A3, 0xE558}, // follow a parcel: local_shipping
        {0xE61C, 0xE14D}, // copy a number: content_copy
        // The customer editor.
        {0xE0B0, 0xE0B0}, // call the phone number: call
        {0xE55F, 0xE55F}, // find the address on a map: place
        {0xE14F, 0xE14F}, // fill the fields from copied text: content_paste
        // The cash panel of a goods bill: a line not chosen, and the settlement accounts.
        {0xE638, 0xE836}, // a line not chosen: radio_button_unchecked
        {0xE784, 0xEF63}, // the cash account: payments
        {0xE63A, 0xE84F}, // the bank account: account_balance
        {0xE646, 0xE32C}, // the mobile payment account: smartphone
        {0xE636, 0xE850}, // any other account: account_balance_wallet
        {0xE870, 0xE870}, // the card account of the account in/out page: credit_card
        // The SKU picker.
        {0xE740, 0xE044}, // skip a dimension: skip_next
        // The fees form's fill column.
        {0xE834, 0xE834}, // filled: check_box
        {0xE835, 0xE835}, // not filled: check_box_outline_blank
        // The goods search list of a bill.
        {0xE757, 0xE8B8}, // its sorts and columns: settings
        {0xE7F1, 0xE5DB}, // sorted descending: arrow_downward
        {0xE7F2, 0xE5D8}, // sorted ascending: arrow_upward
        // The left menu's module groups (its system group uses the settings mark above).
        {0xE779, 0xE1A1}, // goods: inventory_2
        {0xE80A, 0xE854}, // purchase: add_shopping_cart
        {0xE691, 0xF17E}, // sales: point_of_sale
        {0xE7BD, 0xEBB8}, // stock: warehouse
        {0xE65A, 0xE850}, // money: account_balance_wallet
        {0xE6DB, 0xE26B}, // statistics: bar_chart
        {0xE77F, 0xEA12}, // online shop: storefront
        {0xE799, 0xEA12}, // a customer from the online shop: storefront
        {0xE7E6, 0xEF6B}, // a customer who signed up by scanning a code: qr_code
        {0xE7AE, 0xE7FD}, // a customer entered by hand: person
        {0xE6A6, 0xE2C6}, // import from a spreadsheet: file_upload
        {0xE769, 0xEF6E}, // bills: receipt_long
        // The main window's title bar, status bar and tab strip.
        {0xE311, 0xE311}, // online support: headset_mic
        {0xE3A9, 0xE3A9}, // switch dark and light: brightness_4
        {0xE879, 0xE879}, // log out: exit_to_app
        {0xE0B8, 0xE0B8}, // close every tab: clear_all
        // The login window.
        {0xE6E5, 0xE7FD}, // the account field: person
        {0xE729, 0xE834}, // remembering the password: check_box
        {0xE775, 0xE835}, // not remembering it: check_box_outline_blank
        {0xE7B3, 0xE311}, // customer service: headset_mic
        {0xE7FD, 0xE7FD}, // an account field: person
        {0xE897, 0xE897}, // a password field: lock
        {0xE88A, 0xE88A}, // the home tab: home
        // The printer choice and the output buttons of the desktop print windows.
        {0xE8AD, 0xE8AD}, // the printer in use: print
        {0xE8B8, 0xE8B8}, // print through the system's dialog: settings
        {0xE415, 0xE415}, // save the PDF: picture_as_pdf
        {0xE0BE, 0xE0BE}, // mail the PDF: email
        // The phone print page.
        {0xE80D, 0xE80D}, // share the preview: share
        // The phone bill page's title bar.
        {59082, 0xE929}, // bring back the bill lost unsaved: restore_page
        // The phone bill's after-save buttons.
        {59240, 0xE8F4},  // view the saved bill: visibility
        {58996, 0xE8AD},  // print it: print
        {58962, 0xE80D},  // share it: share
        {0xE3F4, 0xE3F4}, // share it as a picture: image
        // The goods detail page.
        {0xE5CB, 0xE5CB}, // the previous goods: chevron_left
        {0xE88F, 0xE88F}, // what a column means: info_outline
        // The text-row and image-row editors of print templates (with the table editor's above).
        {0xE256, 0xE256}, // double width: space_bar
        {0xE245, 0xE245}, // font width scale: format_size
        {0xE262, 0xE262}, // font height scale: text_fields
        // The report filter's top bar.
        {59212, 0xE8BA}, // reset the filter: settings_backup_restore
        {59616, 0xE161}, // apply and remember the filter: save
        // The shop home page designer: its share button and the kinds of widget it adds.
        {59050, 0xE80D}, // share the shop for a preview: share
        {59058, 0xE8B6}, // a search bar: search
        {59055, 0xE8EB}, // a carousel: view_carousel
        {59056, 0xE411}, // a brochure: photo_album
        {59057, 0xE574}, // a category bar: category
        {59131, 0xE638}, // coupons: confirmation_number
        {59073, 0xE54E}, // a special price: local_offer
        {59059, 0xE425}, // a limited-time discount: timer
        {59060, 0xE8B1}, // spend and save: redeem
        {59062, 0xE8D1}, // the shop introduction: store
        // The phone home's tabs, its views' icons.
        {59097, 0xE88A},  // the home tab, the blocks view: home
        {59098, 0xEF6E},  // the bills tab: receipt_long
        {59102, 0xEA12},  // the shop tab: storefront
        {59314, 0xE7FD},  // the mine tab: person
        {59181, 0xE1A1},  // the goods view: inventory_2
        // The phone home's drawer button and the drawer's entries (settings and switching account
        // use the marks above).
        {0xE5D2, 0xE5D2}, // open the drawer: menu
        {0xE7EF, 0xE7EF}, // the staff: group
        {0xE8FD, 0xE8FD}, // the help centre: help_outline
        {0xE87F, 0xE87F}, // feedback: feedback
        {0xE0B7, 0xE0B7}, // customer service: chat
        {0xE88E, 0xE88E}, // about the program: info
        // The help centre's rows.
        {0xE039, 0xE039}, // play the row's video: play_circle_outline
        // The goods label editor (with the marks of the print template editors above).
        {0xE8F3, 0xE8F3}, // add a barcode: view_week
        {0xEF6B, 0xEF6B}, // add a QR code: qr_code
        {0xE238, 0xE238}, // bold text: format_bold
        {0xE896, 0xE896}, // choose the data: list
        {0xE89F, 0xE89F}, // free position: open_with
        {0xE8BE, 0xE8BE}, // the whole width: settings_ethernet
        // The shop's editors and previews.
        {59053, 0xE8ED}, // a carousel across the full width: view_day
        {59084, 0xE8EB}, // a carousel of cards: view_carousel
        {58923, 0xE0B0}, // the shop's phone number: call
        {58901, 0xE3F4}, // no picture chosen yet: image
        {59051, 0xE16C}, // empty a widget's goods list: delete_sweep
        {59249, 0xE872}, // remove a widget's background picture: delete
        // The category page design and its class picker.
        {59064, 0xE949}, // classes at the side, goods beside them: vertical_split
        {59063, 0xE8F0}, // classes along the top, goods in two columns: view_module
        {59281, 0xE5CF}, // an opened class: expand_more
        {58979, 0xE5CC}, // a closed class: chevron_right
        // The stock warning block's headers.
        {0xE696, 0xE1A1}, // overstock: inventory_2
        {0xE78C, 0xE928}, // shortage: remove_shopping_cart
        // The money-account block: an account of no known kind.
        {0xE69E, 0xE850}, // another money account: account_balance_wallet
        // The sales blocks of the dashboard.
        {0xE66F, 0xE8E5}, // today's sales watermark: trending_up
        // The backup page, keyed by the shipped glyph's code point.
        {0xE864, 0xE864}, // make a backup, a backup in the list: backup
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
