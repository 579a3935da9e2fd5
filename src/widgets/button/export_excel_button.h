#pragma once

#include "widgets/button/ex_icon_button.h"

// What exports a grid's shown rows as a spreadsheet; the form grid controller is one.
class ExcelExporter
{
public:
    virtual ~ExcelExporter() = default;
    // `title` is the base name of the file; `uuid` adds a random suffix to it.
    virtual void exportExcel(const QString &title, bool uuid) = 0;
};

// The toolbar button that exports the form's grid: a green spreadsheet glyph.
class ExportExcelButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        ExcelExporter *controller = nullptr; // outlives the button, as the form owns both
        QString title;
        bool showBorder = true;
        bool uuid = true;
        double iconSize = 20;
        QMargins padding{5, 3, 5, 3};
    };

    static constexpr int kGlyph = 0xF501;
    static constexpr QRgb kGlyphColor = 0xFF59B21E;

    explicit ExportExcelButton(Params params, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

private:
    QString m_title;
};
