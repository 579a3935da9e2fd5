#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class SuperRichText;

// A goods' code immediately followed by its name, bold, and under it its unit when it has one.
class CodeNameWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString code;
        std::optional<QString> name;
        std::optional<QString> unit;
    };

    explicit CodeNameWidget(Params params, QWidget *parent = nullptr);

    SuperRichText *codeName() const { return m_codeName; }
    // nullptr without a unit.
    SuperRichText *unitLine() const { return m_unit; }

private:
    SuperRichText *m_codeName = nullptr;
    SuperRichText *m_unit = nullptr;
};
