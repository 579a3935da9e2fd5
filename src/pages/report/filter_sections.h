#pragma once

#include "entity/base/attr_package_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/label_group_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/whse_entity.h"
#include "util/json.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class MousePanScrollView;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class ScopeEditor;
class WrapLayout;

// The sections the bill list filter and the report filter are built from: headings, tap rows,
// button blocks (single choices, attribute values, customer labels, bill types) and the pickers
// behind the rows. Each panel keeps its own working copy and decides when it is written; the
// sections only show values and report taps.
namespace FilterSections {

// Most attribute values of one type, and most customer labels in all, that can be chosen.
inline constexpr int kMaxChoices = 10;

// Sizes of a panel in one place.
struct Look
{
    int sidePadding = 15;
    qreal headingSize = 14.2;
    int gap = 10;     // between buttons in a row
    int runGap = 10;  // between rows of buttons
    int endSpace = 50;
    QColor text;

    static Look fromTheme();
};

// A tap on a section's control: the panel runs the change between keeping what was typed and
// rebuilding itself.
using Change = std::function<void(const std::function<void()> &change)>;

QLabel *heading(const QString &text, const Look &look);
// An empty box whose buttons wrap.
std::pair<QWidget *, WrapLayout *> wrapBox(const Look &look);
QWidget *choiceButton(const QString &text, bool selected, QSize size, std::function<void()> tap, const Change &change,
                      const QString &name);

// A tap row: title at the left, the value at the right, a clear icon when a value is set.
void addTapRow(QVBoxLayout *column, const QString &title, std::optional<QString> value, std::function<void()> onTap,
               std::function<void()> onClear, const Change &change, const QString &name,
               std::optional<QString> hint = {});

// One button per label; the one whose index is `current` is marked and a tap chooses its index.
void addSingleChoice(QVBoxLayout *column, const Look &look, const QString &title, const QStringList &labels,
                     qint64 current, std::function<void(qint64)> choose, QSize size, const Change &change,
                     const QString &namePrefix);

// One block per attribute type, values named `namePrefix` + "<type>_<value>". At most
// kMaxChoices values of one type; another tap shows "属性筛选项最多选择10个".
void addAttrBlocks(QVBoxLayout *column, const Look &look, const QList<AttrPackageData> &attrs,
                   QHash<QString, QList<qint64>> &choices, QSize size, const Change &change,
                   const QString &namePrefix);
// One block per customer label group, labels named `namePrefix` + "<label>". At most kMaxChoices
// labels in all groups together; another tap shows "标签筛选项最多选择10个".
void addLabelBlocks(QVBoxLayout *column, const Look &look, const QList<LabelGroupData> &groups,
                    QList<qint64> &chosen, QSize size, const Change &change, const QString &namePrefix);
// One toggle per entry of the firm's bill-type configuration but type 0, in its order.
void addBillTypes(QVBoxLayout *column, const Look &look, std::function<bool(qint64)> isChosen,
                  std::function<void(qint64)> toggle, QSize size, const Change &change, const QString &namePrefix);

// The attribute choices for the loaded types: the ids `dict` holds under each type id (as
// text), an empty list for a type it does not have.
QHash<QString, QList<qint64>> attrChoicesFrom(const QList<AttrPackageData> &attrs, const Json &dict);
// Writes an entry for every loaded type into `dict`, an empty list for a type without a choice;
// entries of other types stay.
void writeAttrChoices(Json &dict, const QList<AttrPackageData> &attrs, const QHash<QString, QList<qint64>> &choices);

QString joinedNames(const QList<GoodsListData> &list);
QString joinedNames(const QList<TpData> &list);

// The pickers behind the rows. None when the user left without an answer.
// Goods rows show the code, the name and the barcode; `codeAlways` puts the code first even
// while nothing is searched.
QCoro::Task<std::optional<QList<GoodsListData>>> pickGoods(QList<GoodsListData> current, int pageSize,
                                                           bool codeAlways = false);
QCoro::Task<std::optional<QList<TpData>>> pickPartners(QList<TpData> current);
QCoro::Task<std::optional<GoodsClassData>> pickGoodsClass();
void chooseOwner(std::optional<OwnerData> current, std::function<void(const OwnerData &)> chosen);
void chooseWarehouse(std::optional<WhseData> current, std::function<void(const WhseData &)> chosen);
void chooseShop(std::optional<ShopListData> current, std::function<void(const ShopListData &)> chosen);
// The input dialog for a searched text, at most 50 characters.
QCoro::Task<std::optional<QString>> editText(QString title, QString current);

// The buttons of a panel's top bar: close at the left, then "重置", remember (only with
// onRemember) and apply, each named prefix + "Close", "Reset", "Remember", "Apply".
struct TopBar
{
    QString prefix;
    int closeGlyph = 59322;
    int resetGlyph = 59212;
    int rememberGlyph = 59616;
    int applyGlyph = 58906;
    std::function<void()> onClose;
    std::function<void()> onReset;
    std::function<void()> onRemember; // none: no remember button
    std::function<void()> onApply;
};
void addTopBarButtons(QHBoxLayout *row, const TopBar &bar);

// A filter panel's frame, laid into panel: the top bar's buttons in a title the window is dragged
// by (prefix + "Title"), over a scroll view (prefix + "Scroll") whose holder takes the content.
struct PanelFrame
{
    MousePanScrollView *scroll = nullptr;
    QVBoxLayout *holder = nullptr;
};
PanelFrame addPanelFrame(QWidget *panel, const TopBar &bar);

// Opens a filter panel, taking it over: a window width wide (0: its own width) on the desktop, a
// drawer in the phone layout. Answers whether the panel closed applying a filter.
QCoro::Task<bool> openPanel(QWidget *panel, int width);

// A range editor of two texts under its title, named objectName.
ScopeEditor *addScope(QVBoxLayout *column, const Look &look, const QString &title, const QString &from,
                      const QString &to, const QString &objectName);

// Puts freshly built content in the panel's scrolled holder in place of current, keeping the
// scroll position. The old content goes later: the button whose tap asked for the new content is
// in it and still handling its event.
void replaceContent(QVBoxLayout *holder, QPointer<QWidget> &current, QWidget *content, MousePanScrollView *scroll,
                    int scrolled);

} // namespace FilterSections
