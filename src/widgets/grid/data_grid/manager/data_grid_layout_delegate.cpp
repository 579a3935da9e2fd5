/*
 * Computes a rectangle for every part present in one pass, working from the edges inwards. The
 * header and footer fix the top and bottom margins, the frozen columns and their dividers take the
 * sides, and the body gets the width left over. Rows come last, because their height depends on
 * everything above and below them. The result is returned and also kept for later lookups by part
 * name.
 */
#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

double DataGridLayoutDelegate::sumTotalTextWidth() const
{
    return std::max(m_g.columnState().leftFrozenColumnsWidth(), 45.0);
}

std::map<DataGridStackName, QRectF> DataGridLayoutDelegate::layout(const QSizeF &size,
                                                                   const std::map<DataGridStackName, Measure> &parts)
{
    using N = DataGridStackName;
    LayoutState &ls = m_g.layoutState();
    const double W = size.width(), H = size.height();
    // The frozen state is compared before setLayout records the new size. The notification waits
    // until after the frame, so listeners don't run in the middle of this layout pass.
    if (ls.showFrozenColumn() != ls.shouldShowFrozenColumns(W))
        m_g.notifyListenersOnPostFrame();
    ls.setLayout(size);

    std::map<DataGridStackName, QRectF> out;
    const bool ltr = ls.isLTR();
    double top = 0, bottom = 0, L = 0, R = 0;
    auto measure = [&](N name, QSizeF max, bool tight) -> std::optional<QSizeF> {
        auto it = parts.find(name);
        // A part mapped to an empty function counts as absent, just like a part missing from the
        // map.
        if (it == parts.end() || !it->second)
            return std::nullopt;
        // A tight part is not asked for its size; it gets max as it is. A loose answer is cut to
        // max below, so a part can't claim more than it was offered.
        QSizeF s = tight ? max : it->second(max, false);
        s = QSizeF(std::min(s.width(), max.width()), std::min(s.height(), max.height()));
        return s;
    };
    auto place = [&](N name, QPointF at, QSizeF s) { out[name] = QRectF(at, s); };

    // The header may take at most 40 percent of the height: 200 of 500.
    if (auto s = measure(N::Header, QSizeF(W, H * 40 / 100), false)) {
        ls.setMeasuredHeaderHeight(s->height());
        place(N::Header, {0, 0}, *s);
        top = s->height();
    }
    if (auto s = measure(N::HeaderDivider, QSizeF(W, 1), true))
        place(N::HeaderDivider, {0, top}, *s);
    if (auto s = measure(N::Footer, QSizeF(W, H), false)) {
        bottom = s->height();
        place(N::Footer, {0, H - bottom}, *s);
    }
    if (auto s = measure(N::FooterDivider, QSizeF(W, 1), true))
        place(N::FooterDivider, {0, H - bottom}, *s);
    // L and R are the widths taken at the physical left and right edges. Start-frozen columns sit
    // on the right in a right-to-left grid, so there they set R.
    if (auto s = measure(N::LeftFrozenColumns, QSizeF(W, H), false)) {
        place(N::LeftFrozenColumns, {ltr ? 0 : W - s->width(), top}, *s);
        (ltr ? L : R) = s->width();
    }
    if (auto s = measure(N::LeftFrozenDivider, QSizeF(1, H - top - bottom), true))
        place(N::LeftFrozenDivider, {(ltr ? L : W - R - 1) - 1, top}, *s);
    if (auto s = measure(N::RightFrozenColumns, QSizeF(W, H), false)) {
        place(N::RightFrozenColumns, {ltr ? W - s->width() + 1 : 0, top}, *s);
        (ltr ? R : L) = s->width();
    }
    // The divider's own pixel joins its side after placing, so the body leaves it free. Left to
    // right with W 1000, L 200 and R 150, it lands at 849, R becomes 151 and the body is 649 wide,
    // from 200 to 849.
    if (auto s = measure(N::RightFrozenDivider, QSizeF(1, H - top - bottom), true)) {
        place(N::RightFrozenDivider, {ltr ? W - R - 1 : L, top}, *s);
        (ltr ? R : L) += 1;
    }
    const double B = W - L - R;
    if (auto s = measure(N::BodyColumns, QSizeF(B, H), false)) {
        place(N::BodyColumns, {ltr ? L : W - s->width() - R, top}, *s);
        // The rows start below the body columns; the heights of the frozen columns don't move top.
        top += s->height();
    }
    if (auto s = measure(N::ColumnRowDivider, QSizeF(W, 1), true))
        place(N::ColumnRowDivider, {0, top}, *s);
    // This pixel is reserved even when the divider part is absent.
    top += 1;
    const double RH = H - top - bottom;
    if (auto s = measure(N::LeftFrozenRows, QSizeF(ltr ? L : R, RH), false))
        place(N::LeftFrozenRows, {ltr ? 0 : W - R + 1, top}, *s);
    if (auto s = measure(N::RightFrozenRows, QSizeF(ltr ? R : L, RH), false))
        place(N::RightFrozenRows, {ltr ? W - R + 1 : 0, top}, *s);
    if (auto s = measure(N::BodyRows, QSizeF(B, RH), true))
        place(N::BodyRows, {L, top}, *s);
    if (auto s = measure(N::SumTotalText, QSizeF(W, H), false))
        place(N::SumTotalText, {0, H - bottom}, *s);
    m_placed = out;
    return out;
}

QRectF DataGridLayoutDelegate::placed(DataGridStackName name) const
{
    auto it = m_placed.find(name);
    return it == m_placed.end() ? QRectF() : it->second;
}
