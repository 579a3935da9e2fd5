#pragma once

#include "forms/bill/account_bill_form.h"
#include "forms/bill/expense_bill_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "model/firm.h"
#include "model/bill/bill_fixture.h"
#include "model/model_fixture.h"
#include "util/env.h"
#include "util/firm_config_scope.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"
#include "support/eventually.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Goods `id` as "bill/goods/info" answers it: one package "盒" (id 10) of `rate` pieces at 60, with
// `stock` of it in the warehouse.
inline Json boxGoodsInfo(qint64 id, double stock = 0, double rate = 1)
{
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"default_spec_id", 10},
                {"default_spec_name", "盒"},
                {"unit_name", "盒"},
                {"spec_count", 1},
                {"spec", Json::array({Json{{"id", 10}, {"name", "盒"}, {"price", 60}, {"unit_rate", rate}}})},
                {"stock", Json::array({Json{{"spec_id", 10}, {"color_id", 0}, {"size_id", 0}, {"qty", stock}}})}};
}

// The work area of the main window as far as the bill forms need it: the real tab controller
// and navigation, a stack that shows the selected tab, the real client against the stand-in,
// real dialogs and toasts over the window, and a logged-in firm whose modules hold the bill
// forms' rights. Toasts of the code below the screens are recorded by `seam`.
class BillFormFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();

        m_configScope = BillFixture::setUpBillFirm();

        for (const qint64 type : {4, 9, 13, 15, 17})
            addBillConfig(type);
        addModule(201, QStringLiteral("GoodsBillForm"), Json{{"typeId", 9}});
        addModule(202, QStringLiteral("GoodsBillForm"), Json{{"typeId", 4}});
        addModule(501, QStringLiteral("AccountBillForm"), Json{{"typeId", 17}});
        addModule(502, QStringLiteral("MoneyBillForm"), Json{{"typeId", 13}});
        addModule(503, QStringLiteral("ExpenseBillForm"), Json{{"typeId", 15}});
        addModule(601, QStringLiteral("BillListForm"), std::nullopt);
        installFactories();
        // The account form reads the money accounts and institutions as it opens.
        server.onJson("GET", "base/subject/account", ok(Json::array()));
        server.onJson("GET", "base/shop/list", ok(Json::array()));

        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 760);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_stack = new QStackedWidget(m_window.get());
        layout->addWidget(m_stack);
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QObject::connect(&tabs(), &FormTabController::changed, m_stack, [this] { showSelectedTab(); });
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        DialogEnv::setRoot(m_window.get());
        DialogEnv::setDesktopMode(true);
    }

    // As in the program, the work area becomes the first screen of the navigator, so that the
    // pickers and detail pages float over it. Called by fixtures whose forms open floating screens.
    void placeWorkAreaInNavigator()
    {
        m_window->layout()->removeWidget(m_stack);
        auto *workArea = new QWidget;
        auto *workLayout = new QVBoxLayout(workArea);
        workLayout->setContentsMargins(0, 0, 0, 0);
        workLayout->addWidget(m_stack);
        m_window->layout()->addWidget(Routes::inst().navigatorKey());
        (void)Routes::inst().removeUntil(workArea);
        QApplication::processEvents();
        m_workAreaInNavigator = true;
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        if (m_workAreaInNavigator) {
            while (Routes::inst().navigatorKey()->depth() > 1 && Routes::inst().back())
                QApplication::processEvents();
            QApplication::processEvents();
            FormRoutes::setFormTabController(std::make_unique<FormTabController>());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_window->layout()->removeWidget(Routes::inst().navigatorKey());
            Routes::resetForTest();
        }
        QApplication::processEvents();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogEnv::setRoot(nullptr);
        m_window.reset();
        Routes::resetForTest();
        TimeUtils::setClock({});
        m_configScope.reset();
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
        ModelFixture::TearDown();
    }

    // The settings of a bill type: its name and its two states.
    static void addBillConfig(qint64 type)
    {
        BillConfigData c;
        c.typeId = type;
        c.typeName = QStringLiteral("单据%1").arg(type);
        c.statusName = QStringLiteral("草稿,已审核");
        Firm::billConfigList.insert(type, c);
    }

    // A new goods bill of the type in warehouse 1 with a partner, its grid showing the entry row
    // alone.
    GoodsBillForm *openGoodsDraft(qint64 type)
    {
        auto *form = openBill<GoodsBillForm>(type);
        waitLoaded(form, 0);
        if (!form)
            return nullptr;
        form->bm().setWarehouse(BillFixture::whse(1, QStringLiteral("南仓")));
        form->bm().customer.id = 3;
        form->bm().customer.name = QStringLiteral("客户甲");
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(1));
        return form;
    }

    static void addModule(qint64 id, const QString &route, std::optional<Json> arguments)
    {
        ModuleData m;
        m.id = id;
        m.name = QStringLiteral("模块%1").arg(id);
        m.formNames = route;
        m.power = true;
        m.namedRoutes = false;
        if (arguments)
            m.formArguments = *arguments;
        Firm::moduleList.insert(id, m);
    }

    static void installFactories()
    {
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"),
                                       [](const BillFormArgs &a) -> QWidget * { return new GoodsBillForm(a); });
        FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"),
                                       [](const BillFormArgs &a) -> QWidget * { return new MoneyBillForm(a); });
        FormRoutes::setBillFormFactory(QStringLiteral("ExpenseBillForm"),
                                       [](const BillFormArgs &a) -> QWidget * { return new ExpenseBillForm(a); });
        FormRoutes::setBillFormFactory(QStringLiteral("AccountBillForm"),
                                       [](const BillFormArgs &a) -> QWidget * { return new AccountBillForm(a); });
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    void showSelectedTab()
    {
        for (const FormTab &tab : tabs().tabs())
            if (tab.content && m_stack->indexOf(tab.content) < 0)
                m_stack->addWidget(tab.content);
        if (QWidget *selected = tabs().selectedContent())
            m_stack->setCurrentWidget(selected);
    }

    // A saved bill of type 17 as "bill/info" answers it.
    static Json savedBill(qint64 id, const char *code = "ZH-001", qint64 type = 17, qint64 status = 0)
    {
        return ok(Json{{"id", id}, {"type_id", type}, {"code", code}, {"status", status},
                       {"date", "2026-03-01 10:00:00"}, {"maker_name", "张三"}});
    }

    // Opens a bill form the way every opener does and answers the form now selected.
    template <class Form = BillFormState> Form *openBill(qint64 type, GoBillFormArgs args = {})
    {
        const int before = tabs().count();
        FormRoutes::inst().goBillForm(type, std::move(args));
        EXPECT_EQ(tabs().count(), before + 1) << "the bill form's tab opens";
        return dynamic_cast<Form *>(tabs().selectedContent());
    }

    // Waits until the form's load has ended (the notice is gone and the head shows the bill).
    static void waitLoaded(BillFormState *form, qint64 id)
    {
        ASSERT_TRUE(form);
        EXPECT_EVENTUALLY(form->bm().id == id && ToastHost::toasts().isEmpty());
        QApplication::processEvents();
    }

    // A part of the form as it is drawn now (a redrawn head or footer leaves its old parts hidden
    // until they are deleted).
    template <class W = QWidget> static W *part(const QWidget *form, const char *name)
    {
        if (!form)
            return nullptr;
        for (W *w : form->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(form))
                return w;
        return nullptr;
    }

    static QString codeText(const QWidget *form)
    {
        auto *button = part<ExIconButton>(form, "billCodeButton");
        const auto *label = button ? button->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    static void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    DialogRoute *topRoute() const
    {
        const auto routes = DialogRoute::openRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }

    // Every text the top dialog shows, joined by "|".
    QString topDialogText() const
    {
        DialogRoute *route = topRoute();
        if (!route)
            return QString();
        QStringList texts;
        for (const QLabel *label : route->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
        for (const SuperRichText *rich : route->findChildren<SuperRichText *>())
            texts << rich->text();
        return texts.join(QLatin1Char('|'));
    }

    // Presses the top dialog's confirm (or only) button.
    void confirmTop()
    {
        EXPECT_EVENTUALLY(topRoute() != nullptr);
        DialogRoute *route = topRoute();
        ASSERT_TRUE(route);
        DialogButton *button = nullptr;
        if (auto *confirm = route->findChild<ConfirmDialog *>())
            button = confirm->confirmButton();
        else
            button = route->findChild<DialogButton *>(QStringLiteral("tipsButton"));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EVENTUALLY(topRoute() != route);
    }

    // Presses the top dialog's cancel button.
    void cancelTop()
    {
        EXPECT_EVENTUALLY(topRoute() != nullptr);
        DialogRoute *route = topRoute();
        ASSERT_TRUE(route);
        auto *confirm = route->findChild<ConfirmDialog *>();
        ASSERT_TRUE(confirm);
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(topRoute() != route);
    }

    // Keeps a picture of what a test shows when ERP_SHOT_DIR names a folder.
    void shot(QWidget *w, const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (!dir.isEmpty() && w)
            w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<QWidget> m_window;
    QStackedWidget *m_stack = nullptr;
    std::unique_ptr<FirmConfigScope> m_configScope;
    bool m_workAreaInNavigator = false;
};
