#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "pages/mall/view/title_switch_widget.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CountdownTimer;

// The designer of the shop's home page: its widgets, each a live preview under a small toolbar
// that hides, shows, deletes, moves or edits it; new widgets are added through a dialog. Every
// change goes to the server at once; the page keeps no unsaved copy of the layout.
class MallHomeDesignPage : public ListPageState<MallHomeData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallHomeDesignPage";
    using Args = NoRouteArgs;
    static constexpr int kModule = 707;
    static constexpr int kPageSize = 20;

    // One kind of widget the add dialog offers: its text, glyph and widget type.
    struct WidgetKind
    {
        const char *text;
        int glyph;
        int type;
    };
    // The add dialog's buttons in their order.
    static const QList<WidgetKind> &addableKinds();

    MallHomeDesignPage();

    const MallShopData &shopInfo() const { return m_shop; }
    const ImgData &shopImg() const { return m_shopImg; }

    // The toolbar of row index as the row is built with it: the title, the starting status, the
    // preview, the edit action (none for the search bar) and the status action. The caller owns
    // the title and preview until a toolbar takes them.
    TitleSwitchWidget::Params toolbarOf(int index);
    // The preview of a row by its type; none for a type without one. The promotions fit their
    // goods to the window's width.
    // A promotion counts down on timer (none: a QTimer of its own).
    static QWidget *previewOf(const MallHomeData &row, int windowWidth,
                              std::shared_ptr<CountdownTimer> timer = nullptr);
    // Gives each promotion row's countdown its tick source; none: each runs a QTimer of its own.
    // Benchmarks and tests drive the ticks through it.
    std::function<std::shared_ptr<CountdownTimer>()> countdownTimers;

    // A status change of the row: nothing when it already has the value; otherwise the value is
    // taken at once and sent, and a delete, top or end reloads the list after the server agreed.
    QCoro::Task<void> updateWidgetShow(qint64 rowId, int value);
    // Opens the editor of the type (an existing widget with its row), or adds a search bar or a
    // shop introduction straight away; reloads when the widget was saved.
    QCoro::Task<void> goToViewPage(qint64 type, std::optional<MallHomeData> row = std::nullopt);
    // The dialog of the widget kinds to add.
    QCoro::Task<void> addMoreWidget();
    // Shows the shop for a test on a phone: the mini-program code on the desktop, a WeChat card
    // in the phone layout.
    QCoro::Task<void> share();

protected:
    QCoro::Task<void> initialData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<std::optional<QList<MallHomeData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const MallHomeData &row) override;
    QWidget *buildListLastWidget() override;

private:
    QCoro::Task<void> loadShopInfo();
    void openGoodsShelving();
    int indexOfRow(qint64 rowId) const;

    MallShopData m_shop;
    ImgData m_shopImg;
};
