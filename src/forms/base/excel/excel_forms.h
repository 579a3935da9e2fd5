#pragma once

#include "util/result.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QWidget>

class ExButton;

// The two import forms walk the user through the same three steps, each on a card with its
// number on a round badge: download the template, fill it in, upload it.

class ExcelGoodsForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExcelGoodsForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 108;

    ExcelGoodsForm();

    ExButton *downloadButton() const { return m_download; }
    ExButton *uploadButton() const { return m_upload; }

private:
    ExButton *m_download = nullptr;
    ExButton *m_upload = nullptr;
};

// Customers with the title "客户", suppliers with any other.
class ExcelTpForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExcelTpForm";
    struct Args
    {
        QString title;
        // Reads "title", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    static constexpr qint64 kCustomerModule = 312;
    static constexpr qint64 kSupplierModule = 206;

    explicit ExcelTpForm(const Args &args);

    const QString &pageTitle() const { return m_args.title; }
    ExButton *downloadButton() const { return m_download; }
    ExButton *uploadButton() const { return m_upload; }

private:
    Args m_args;
    ExButton *m_download = nullptr;
    ExButton *m_upload = nullptr;
};
