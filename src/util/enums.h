#pragma once

#include "util/img_source.h"

#include <QString>

#include <array>
#include <optional>

// Small enumerations shared by several areas. Where a value is stored or sent as its index, the
// order below is part of that stored format and must not change. Each value's text form is the
// enumeration's name, a point and the value's name ("TableStyle.DETAIL").

#ifdef DELETE // a Windows access-right macro
#pragma push_macro("DELETE")
#undef DELETE
#define ERP_ENUMS_RESTORE_DELETE
#endif

// Layout of a print template's goods table; stored as its index under "row_table_style".
enum class TableStyle { TOTAL, DETAIL, LEVEL };
// Borders of a print template's goods table; stored as its index under "row_table_border".
enum class TableBorderStyle { NONE, LINE, HEAD, FULL };
// Request method; sent as the method text of the same position.
enum class Method { GET, POST, PUT, PATCH, DELETE, HEAD };
// Long content of a print table cell; stored as its index under "wrap".
enum class WrapType { wrap, cut, expand, bottom };
// Variant dimension chosen in the phone cart's entry sheet.
enum class GoodsItemType { SPEC, SIZE, COLOR, BATCH };
// Group of device permissions asked before a phone feature.
enum class PermissionType { camera, photo, bluetooth };

// Compared only; their order carries no meaning.
enum class PrinterTypes { ESC, TSC, CLOUD };
enum class InfoAction { ADD, EDIT };
enum class TimeScopeType { scope, section, all };
enum class SheetPosition { top, bottom };

namespace enums_detail {
template <class E>
struct Names;
#define ERP_ENUM_NAMES(E, ...)                                                                     \
    template <>                                                                                    \
    struct Names<E>                                                                                \
    {                                                                                              \
        static constexpr const char *type = #E;                                                    \
        static constexpr std::array values{__VA_ARGS__};                                           \
    }
ERP_ENUM_NAMES(TableStyle, "TOTAL", "DETAIL", "LEVEL");
ERP_ENUM_NAMES(TableBorderStyle, "NONE", "LINE", "HEAD", "FULL");
ERP_ENUM_NAMES(Method, "GET", "POST", "PUT", "PATCH", "DELETE", "HEAD");
ERP_ENUM_NAMES(WrapType, "wrap", "cut", "expand", "bottom");
ERP_ENUM_NAMES(GoodsItemType, "SPEC", "SIZE", "COLOR", "BATCH");
ERP_ENUM_NAMES(PermissionType, "camera", "photo", "bluetooth");
ERP_ENUM_NAMES(ImgSource, "file", "net", "asset", "bytes");
ERP_ENUM_NAMES(PrinterTypes, "ESC", "TSC", "CLOUD");
ERP_ENUM_NAMES(InfoAction, "ADD", "EDIT");
ERP_ENUM_NAMES(TimeScopeType, "scope", "section", "all");
ERP_ENUM_NAMES(SheetPosition, "top", "bottom");
#undef ERP_ENUM_NAMES
} // namespace enums_detail

// The value's position.
template <class E>
constexpr int enumIndex(E value)
{
    return static_cast<int>(value);
}

// The value at a stored position; nothing for a position outside the enumeration.
template <class E>
constexpr std::optional<E> enumFromIndex(qint64 index)
{
    if (index < 0 || index >= qint64(enums_detail::Names<E>::values.size()))
        return std::nullopt;
    return static_cast<E>(index);
}

// The value's own name ("DETAIL").
template <class E>
QString enumName(E value)
{
    return QString::fromLatin1(enums_detail::Names<E>::values[std::size_t(enumIndex(value))]);
}

// The text form "TableStyle.DETAIL".
template <class E>
QString enumText(E value)
{
    return QString::fromLatin1(enums_detail::Names<E>::type) + QLatin1Char('.') + enumName(value);
}

// The method text a request goes out with ("DELETE").
inline QString methodText(Method m) { return enumName(m); }

// Label in the print table editor.
inline QString tableStyleLabel(TableStyle s)
{
    static const char *const labels[] = {"汇总风格", "明细风格", "层叠风格"};
    return QString::fromUtf8(labels[enumIndex(s)]);
}

inline QString tableBorderStyleLabel(TableBorderStyle s)
{
    static const char *const labels[] = {"网格无边框", "网格横线边框", "网格部分边框", "网格全边框"};
    return QString::fromUtf8(labels[enumIndex(s)]);
}

// Tooltip in the print table editor; a picture field's expand fills a square area.
inline QString wrapTypeTip(WrapType w, bool pictureField = false)
{
    if (w == WrapType::expand && pictureField)
        return QString::fromUtf8("显示正方形区域的图片");
    static const char *const tips[] = {"列文本超长换行", "列文本超长截断和换行",
                                       "列内容放置货品上部整行显示（例如货品名称很长时）",
                                       "列内容放置到货品底部整行显示（例如备注，赠送等）"};
    return QString::fromUtf8(tips[enumIndex(w)]);
}

// Name of the permission group in the request text.
inline QString permissionName(PermissionType p)
{
    static const char *const names[] = {"拍照", "相册访问", "位置"};
    return QString::fromUtf8(names[enumIndex(p)]);
}

#ifdef ERP_ENUMS_RESTORE_DELETE
#pragma pop_macro("DELETE")
#undef ERP_ENUMS_RESTORE_DELETE
#endif
