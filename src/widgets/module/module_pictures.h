#pragma once

// Which picture a module and a bill type show when the module list names none that ships. Every
// picture is a tile of one glyph of the Material Design icon font in white on an area's colour;
// the build draws them all (tools/images/draw_pictures.cpp) under "assets/images/home/" as
// "<name>.png", and "<name>_dark.png" for the dark theme. Kept to plain types: the drawing tool
// reads this table before the program's libraries exist.

#include <QtGlobal>

#include <cstddef>

namespace ModulePictures {

// The areas' colours: the theme's bill-type colours for purchases, sales and money, its primary
// for goods, and the accents the home screens use for the others.
enum class Tint
{
    Goods,
    Purchase,
    Sales,
    Stock,
    Money,
    Report,
    Shop,
    System,
};

// The tile's colour as 0xAARRGGBB; the dark theme's is the same colour a fifth see-through, as the
// bill-type colours are there.
constexpr quint32 tintColour(Tint tint, bool dark)
{
    quint32 rgb = 0;
    switch (tint) {
    case Tint::Goods:
        rgb = 0x4159C6;
        break;
    case Tint::Purchase:
        rgb = 0x2C9CFE;
        break;
    case Tint::Sales:
        rgb = 0xFF719F;
        break;
    case Tint::Stock:
        rgb = 0x3FC5A6;
        break;
    case Tint::Money:
        rgb = 0xEEA300;
        break;
    case Tint::Report:
        rgb = 0x7C5CF2;
        break;
    case Tint::Shop:
        rgb = 0xF7A447;
        break;
    case Tint::System:
        rgb = 0x6B7FA6;
        break;
    }
    return (dark ? 0xCC000000u : 0xFF000000u) | rgb;
}

struct Tile
{
    const char *name; // the file's name without ".png"
    char16_t glyph;   // code point in the Material Design icon font
    Tint tint;
};

// Every picture the build draws.
inline constexpr Tile kTiles[] = {
    // Goods
    {"hpzl", 0xE1A1, Tint::Goods}, // inventory_2: goods records
    {"hpfl", 0xE574, Tint::Goods}, // category: goods classes
    {"jldw", 0xE41C, Tint::Goods}, // straighten: units
    {"ys", 0xE40A, Tint::Goods},   // palette: colours
    {"cm", 0xE245, Tint::Goods},   // format_size: sizes
    {"hpsx", 0xE429, Tint::Goods}, // tune: attributes
    {"hpdr", 0xE9FC, Tint::Goods}, // upload_file: goods import
    {"tjgl", 0xE1BD, Tint::Goods}, // widgets: combos
    {"fwxm", 0xF10B, Tint::Goods}, // handyman: services
    {"qckc", 0xE179, Tint::Stock}, // inventory: opening stock
    // Purchases
    {"jhd", 0xE558, Tint::Purchase},    // local_shipping: purchase
    {"jhthd", 0xE860, Tint::Purchase},  // assignment_return: purchase return
    {"jhdd", 0xEA20, Tint::Purchase},   // post_add: purchase order
    {"fkd", 0xE8A1, Tint::Money},       // payment: payment
    {"gys", 0xEBBC, Tint::Purchase},    // factory: suppliers
    {"gysdz", 0xF0C5, Tint::Purchase},  // fact_check: supplier statements
    {"gysdr", 0xE9FC, Tint::Purchase},  // upload_file: supplier import
    {"hpjhtj", 0xE26B, Tint::Purchase}, // bar_chart: goods purchases
    {"jhtj", 0xE85C, Tint::Purchase},   // assessment: purchase totals
    {"jhthtj", 0xE8E3, Tint::Purchase}, // trending_down: purchase returns
    {"jhfltj", 0xE917, Tint::Purchase}, // donut_large: purchases by class
    {"jhddtj", 0xE616, Tint::Purchase}, // event_note: purchase orders
    // Sales
    {"xsd", 0xE8CC, Tint::Sales},    // shopping_cart: sale
    {"xsthd", 0xE928, Tint::Sales},  // remove_shopping_cart: sales return
    {"xsdd", 0xEF6E, Tint::Sales},   // receipt_long: sales order
    {"skd", 0xE850, Tint::Money},    // account_balance_wallet: receipt
    {"kh", 0xE7FB, Tint::Sales},     // people: customers
    {"bjlx", 0xE54E, Tint::Sales},   // local_offer: price levels
    {"khdr", 0xE7FE, Tint::Sales},   // person_add: customer import
    {"khdz", 0xE85D, Tint::Sales},   // assignment: customer statements
    {"hpxstj", 0xE26B, Tint::Sales}, // bar_chart: goods sales
    {"khtj", 0xE8D3, Tint::Sales},   // supervisor_account: customer totals
    {"xstj", 0xE85C, Tint::Sales},   // assessment: sales totals
    {"xsthtj", 0xE8E3, Tint::Sales}, // trending_down: sales returns
    {"xsfltj", 0xE917, Tint::Sales}, // donut_large: sales by class
    {"cqysk", 0xE855, Tint::Sales},  // alarm: overdue receivables
    {"xsddtj", 0xE616, Tint::Sales}, // event_note: sales orders
    {"xsqs", 0xE8E5, Tint::Report},  // trending_up: sales trend
    {"khqs", 0xE922, Tint::Report},  // timeline: customer trend
    {"yjtj", 0xEA23, Tint::Report},  // emoji_events: staff performance
    {"jggz", 0xF04A, Tint::Report},  // price_change: price tracking
    // Stock
    {"dbd", 0xE8D4, Tint::Stock},         // swap_horiz: transfer
    {"qtrkd", 0xE168, Tint::Stock},       // move_to_inbox: other stock-in
    {"qtckd", 0xEF5F, Tint::Stock},       // outbox: other stock-out
    {"pdd", 0xE6B1, Tint::Stock},         // checklist: stock take
    {"zzcxd", 0xE869, Tint::Stock},       // build: assembly
    {"cbtzd", 0xEA5F, Tint::Stock},       // calculate: cost adjustment
    {"kctzd", 0xEA18, Tint::Stock},       // sync_alt: stock adjustment
    {"ck", 0xEBB8, Tint::Stock},          // warehouse: warehouses
    {"kccx", 0xF02F, Tint::Stock},        // manage_search: stock query
    {"stock_warn", 0xE002, Tint::Stock},  // warning: stock warnings
    {"batch_total", 0xEA5C, Tint::Stock}, // hourglass_bottom: batches and shelf life
    {"xlhgz", 0xF206, Tint::Stock},       // qr_code_scanner: serial numbers
    {"jxctj", 0xE9E6, Tint::Stock},       // stacked_bar_chart: stock flow
    {"kcfltj", 0xE6C4, Tint::Stock},      // pie_chart: stock by class
    {"kcqs", 0xE6E1, Tint::Stock},        // show_chart: stock trend
    {"kcfx", 0xEF3E, Tint::Stock},        // analytics: stock analysis
    {"jxcmx", 0xE0EE, Tint::Report},      // list_alt: stock flow detail
    {"djzx", 0xE873, Tint::Report},       // description: bill centre
    // Money
    {"qtsrd", 0xE2EB, Tint::Money},  // savings: other income
    {"fyd", 0xE25C, Tint::Money},    // money_off: expenses
    {"zhtzd", 0xE745, Tint::Money},  // edit_note: account adjustment
    {"zhzzd", 0xE915, Tint::Money},  // compare_arrows: account transfer
    {"jg", 0xEA40, Tint::Money},     // apartment: institutions
    {"fykm", 0xE8B0, Tint::Money},   // receipt: expense subjects
    {"srkm", 0xE227, Tint::Money},   // attach_money: income subjects
    {"zjzh", 0xE84F, Tint::Money},   // account_balance: money accounts
    {"szkm", 0xE4FC, Tint::Report},  // query_stats: accounts' income and expense
    {"lrb", 0xF22B, Tint::Report},   // stacked_line_chart: profit statement
    {"zcfzb", 0xEAF6, Tint::Report}, // balance: balance sheet
    {"kmye", 0xE265, Tint::Report},  // table_chart: subject balances
    {"kmmx", 0xE8DE, Tint::Report},  // toc: subject detail
    // Shop
    {"sc", 0xEA12, Tint::Shop},    // storefront: the shop
    {"schp", 0xF1CC, Tint::Shop},  // shopping_bag: shop goods
    {"scgzt", 0xE871, Tint::Shop}, // dashboard: the shop's work desk
    {"scfk", 0xF106, Tint::Shop},  // person_search: visitors
    {"scsz", 0xF05E, Tint::Shop},  // settings_suggest: shop settings
    {"dpxx", 0xE88E, Tint::Shop},  // info: shop information
    {"syzx", 0xE243, Tint::Shop},  // format_paint: home page design
    {"flysj", 0xE8F0, Tint::Shop}, // view_module: class page design
    {"spysj", 0xE051, Tint::Shop}, // web: goods page design
    {"yhq", 0xE638, Tint::Shop},   // confirmation_number: coupons
    {"xszk", 0xE425, Tint::Shop},  // timer: limited-time discounts
    {"mjyh", 0xE8B1, Tint::Shop},  // redeem: spend-and-save offers
    {"tjhd", 0xEF55, Tint::Shop},  // local_fire_department: specials
    {"jfhd", 0xE8D0, Tint::Shop},  // stars: points
    {"tgm", 0xEF6B, Tint::Shop},   // qr_code: promotion code
    {"fxjl", 0xE80D, Tint::Shop},  // share: share records
    // System
    {"xtpz", 0xE8B8, Tint::System},   // settings: system settings
    {"zy", 0xEA67, Tint::System},     // badge: staff
    {"djpz", 0xE8B9, Tint::System},   // settings_applications: bill settings
    {"bzzx", 0xE887, Tint::System},   // help: help centre
    {"sjbf", 0xE864, Tint::System},   // backup: data backup
    {"ztcsh", 0xF053, Tint::System},  // restart_alt: account reset
    {"jyzhtj", 0xF092, Tint::Report}, // insights: business overview
    {"gnmk", 0xE5C3, Tint::System},   // apps: modules
    {"yxsz", 0xE0BE, Tint::System},   // email: mailbox settings
};

struct Entry
{
    qint64 id;
    const char *tile;
};

// The picture of each module id.
inline constexpr Entry kModules[] = {
    {101, "hpzl"},       {102, "hpfl"},        {103, "jldw"},  {105, "ys"},     {106, "cm"},     {107, "hpsx"},
    {108, "hpdr"},       {109, "tjgl"},        {110, "fwxm"},  {111, "qckc"},   {201, "gys"},    {202, "jhd"},
    {203, "fkd"},        {204, "jhthd"},       {205, "gysdz"}, {206, "gysdr"},  {207, "hpjhtj"}, {208, "jhtj"},
    {209, "jhthtj"},     {210, "jhfltj"},      {211, "jhdd"},  {212, "jhddtj"}, {301, "kh"},     {302, "bjlx"},
    {303, "xsd"},        {304, "xsthd"},       {305, "skd"},   {306, "khdz"},   {307, "hpxstj"}, {308, "jggz"},
    {309, "yjtj"},       {310, "xsqs"},        {311, "khqs"},  {312, "khdr"},   {313, "khtj"},   {314, "xstj"},
    {315, "xsthtj"},     {316, "xsfltj"},      {317, "cqysk"}, {318, "xsdd"},   {319, "xsddtj"}, {401, "ck"},
    {402, "kccx"},       {403, "pdd"},         {404, "qtrkd"}, {405, "qtckd"},  {406, "dbd"},    {407, "zzcxd"},
    {408, "stock_warn"}, {409, "batch_total"}, {410, "xlhgz"}, {411, "jxctj"},  {412, "kctzd"},  {415, "djzx"},
    {418, "kcfltj"},     {419, "cbtzd"},       {420, "kcqs"},  {421, "kcfx"},   {422, "jxcmx"},  {501, "jg"},
    {502, "fykm"},       {503, "srkm"},        {504, "zjzh"},  {505, "qtsrd"},  {506, "fyd"},    {507, "szkm"},
    {508, "lrb"},        {509, "zcfzb"},       {510, "zhtzd"}, {511, "zhzzd"},  {512, "kmye"},   {513, "kmmx"},
    {601, "xtpz"},       {602, "zy"},          {603, "djpz"},  {604, "bzzx"},   {605, "sjbf"},   {606, "ztcsh"},
    {608, "jyzhtj"},     {609, "gnmk"},        {610, "yxsz"},  {701, "sc"},     {702, "schp"},   {703, "scgzt"},
    {704, "scfk"},       {705, "scsz"},        {706, "dpxx"},  {707, "syzx"},   {708, "flysj"},  {709, "spysj"},
    {710, "yhq"},        {711, "xszk"},        {712, "mjyh"},  {713, "tjhd"},   {714, "jfhd"},   {715, "tgm"},
    {716, "fxjl"},
};

// The picture of each bill type (0 is the opening stock).
inline constexpr Entry kBillTypes[] = {
    {0, "qckc"}, {1, "jhd"},   {2, "jhthd"},  {3, "jhdd"},   {4, "xsd"},    {5, "xsthd"},  {6, "xsdd"},
    {7, "dbd"},  {8, "qtrkd"}, {9, "qtckd"},  {10, "pdd"},   {11, "zzcxd"}, {12, "cbtzd"}, {13, "fkd"},
    {14, "skd"}, {15, "fyd"},  {16, "qtsrd"}, {17, "zhtzd"}, {18, "zhzzd"}, {19, "kctzd"},
};

// The tile's name for an id of the table; none when it has no row.
template <std::size_t N> constexpr const char *tileOf(const Entry (&table)[N], qint64 id)
{
    for (const Entry &e : table)
        if (e.id == id)
            return e.tile;
    return nullptr;
}

constexpr bool sameName(const char *a, const char *b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr const Tile *findTile(const char *name)
{
    for (const Tile &t : kTiles)
        if (sameName(t.name, name))
            return &t;
    return nullptr;
}

// Every row names a picture the build draws, and no picture is drawn twice.
template <std::size_t N> constexpr bool allDrawn(const Entry (&table)[N])
{
    for (const Entry &e : table)
        if (!findTile(e.tile))
            return false;
    return true;
}
constexpr bool namesDistinct()
{
    for (const Tile &a : kTiles)
        if (findTile(a.name) != &a)
            return false;
    return true;
}
static_assert(allDrawn(kModules) && allDrawn(kBillTypes) && namesDistinct());

} // namespace ModulePictures
