/*
 * Gives the entry page tests a small phone-like window for dialogs, a bill to work on, and helpers
 * that act as a user by mouse and keyboard. SetUp() switches the global settings to the phone
 * layout and TearDown() puts them back in an order that removes widgets before what they rely on.
 * A test normally calls line() to add goods to the bill, show() to display a page on them, then
 * tap() and answerInput() to enter values.
 */
#pragma once

#include "model/bill/bill_fixture.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The goods entry pages in the phone layout: a 420 × 800 window that dialogs and sheets open over,
// a bill of the firm of the bill tests against the stand-in, and builders of goods lines.
class CartEntryFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // The layout flag is kept in two places, here and in DialogEnv; both are switched, and
        // TearDown() sets both back to desktop.
        ENV::desktopMode = false;
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        window->setAutoFillBackground(true);
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        // Typed keys need an active window. If it does not become active, the fatal failure keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        // The position in the list is the cart state: 0 sale, 1 gift, 2 exchange-in.
        bm.cartStateNames = {QStringLiteral("销售"), QStringLiteral("赠送"), QStringLiteral("退换入库")};
    }

    void TearDown() override
    {
        // Toasts and routes go first, while their window still exists, and the event loop runs so
        // that code waiting on them can finish. The page follows, then the dialog root is cleared
        // so that it does not point to a deleted window, and the base comes last.
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        delete host;
        host = nullptr;
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        window.reset();
        ENV::desktopMode = true;
        BillFixture::TearDown();
    }

    static BillGoodsDataSpec spec(qint64 id, const QString &name, double price = 10, double rate = 1)
    {
        BillGoodsDataSpec s;
        s.id = id;
        s.name = name;
        s.price = price;
        s.unitRate = rate;
        return s;
    }
    static BillGoodsDataColor color(qint64 id, const QString &name)
    {
        BillGoodsDataColor c;
        c.id = id;
        c.name = name;
        return c;
    }
    static BillGoodsDataSize size(qint64 id, const QString &name)
    {
        BillGoodsDataSize s;
        s.id = id;
        s.name = name;
        return s;
    }

    // A goods line of the bill with n variants (ids 11, 12, …), colours (21, …) and sizes (31, …).
    std::shared_ptr<CartGoods> line(int specs, int colors = 0, int sizes = 0)
    {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = 500;
        goods->name = QStringLiteral("衬衫");
        goods->code = QStringLiteral("A01");
        goods->unitName = QStringLiteral("个");
        goods->whseId = 1;
        goods->whseName = QStringLiteral("总仓");
        // Ids follow from the position: line(2, 3, 3) has specs 11 and 12, colours 21 to 23 and
        // sizes 31 to 33. Tests rely on these numbers in stock records and SKU keys.
        for (int i = 0; i < specs; ++i)
            goods->specList.append(spec(11 + i, QStringLiteral("规格%1").arg(i + 1)));
        for (int i = 0; i < colors; ++i)
            goods->colorList.append(color(21 + i, QStringLiteral("颜色%1").arg(i + 1)));
        for (int i = 0; i < sizes; ++i)
            goods->sizeList.append(size(31 + i, QStringLiteral("尺码%1").arg(i + 1)));
        // Without variants the defaults stay untouched, and first() is not called on an empty
        // list.
        if (specs > 0) {
            goods->defaultSpecId = 11;
            goods->defaultSpecName = goods->specList.first().name;
        }
        // Bill and caller share the same object. Each call appends another line with the same id
        // 500, so a test that starts over clears the list first.
        bm.goodsList.append(goods);
        return goods;
    }

    // Puts widget in a window of its own, phone-wide, shown.
    template <class W> W *show(W *widget)
    {
        // Replaces the pointer without deleting a former window; a test that shows a second page
        // deletes host beforehand.
        host = new QWidget;
        host->resize(420, 700);
        auto *column = new QVBoxLayout(host);
        // The layout makes the widget a child of host, which deletes it along with itself.
        column->addWidget(widget);
        column->addStretch(1);
        host->show();
        QApplication::processEvents();
        return widget;
    }

    static void tap(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The open input dialog's field, or null.
    static TextEditor *inputField() { return findShown<TextEditor>(); }
    static QLabel *inputTitle()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("inputTitle") && w->isVisible())
                return qobject_cast<QLabel *>(w);
        return nullptr;
    }
    // Types text into the open input dialog and confirms it with Enter.
    static void answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        // The dialog may appear only after some turns of the event loop, so its field is waited
        // for.
        EXPECT_EVENTUALLY(bool((field = inputField())));
        ASSERT_NE(field, nullptr);
        // Clears the value already in the field, so text replaces it and is not appended. An empty
        // text confirms an empty field.
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    // Has no parent, so the fixture deletes it; null while no page is shown.
    QWidget *host = nullptr;
    BM bm;
};
