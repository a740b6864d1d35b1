/*
 * Switches the stacked page with as little repainting as possible and receives the toggles of the
 * page radio buttons. A slot passes its button's name and state to runPageOf, which finds the page
 * and runs its procedure; that procedure comes back to showStackedPage for the switch itself. The
 * switch notes where the widgets beside the stack are, changes the page with the parent's updates
 * off, and then repaints the new page and whatever moved.
 */
#include "mainwindow/widget.h"

#include <QPair>
#include <QRegion>
#include <QStackedLayout>
#include <QVector>

#include "mainwindow/views/pageswitch.h"
#include "mainwindow/views/pagetable.h"

namespace {
// Where the parent's own widgets outside the stack are (an empty place for a hidden one).
QVector<QPair<QWidget *, QRect>> placesBeside(QWidget *parent, const QStackedLayout *stack)
{
    // The pointers are kept without ownership, so the list is good only for the short time of one
    // switch, while these widgets live.
    QVector<QPair<QWidget *, QRect>> places;
    for (QObject *child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        // A window's geometry is in screen coordinates and would not fit the parent's region.
        // Pages of the stack are left out because the new page is repainted as a whole.
        if (widget->isWindow() || stack->indexOf(widget) >= 0)
            continue;
        // isHidden() tells whether the widget itself is hidden, whereas isVisible() would also
        // depend on its parents. An empty place lets hiding and showing count as a change of
        // place.
        places.append({widget, widget->isHidden() ? QRect() : widget->geometry()});
    }
    return places;
}

// The old and new places of the widgets that moved, were resized, shown or hidden since `places` was taken.
QRegion movedSince(const QVector<QPair<QWidget *, QRect>> &places)
{
    QRegion moved;
    for (const auto &place : places) {
        // This must use the same rule for hidden widgets as placesBeside, or an unchanged hidden
        // widget would count as moved.
        const QRect now = place.first->isHidden() ? QRect() : place.first->geometry();
        // A widget 50 wide that goes from x 10 to x 40 adds the columns 10 to 89: the old place to
        // be cleared and the new one to be painted. For a widget just shown the old rectangle is
        // empty and adds nothing.
        if (now != place.second)
            moved += QRegion(place.second) + QRegion(now);
    }
    return moved;
}
}

void showStackedPage(QStackedLayout *stack, int index)
{
    QWidget *parent = stack->parentWidget();
    QWidget *next = stack->widget(index);
    // These cases need no repaint care: there is no parent or no such page, the page is already
    // current, or the parent's updates are off already. The last one matters because the code
    // below turns them on again at its end, which would end a caller's own pause too early.
    if (!parent || !next || next == stack->currentWidget() || !parent->updatesEnabled()) {
        stack->setCurrentIndex(index);
        return;
    }
    // Showing the page lays the parent out again, which also moves the bars where a page's slot hid or showed one
    // of their widgets before the switch. With the parent's updates off their old places would keep their paint.
    const QVector<QPair<QWidget *, QRect>> places = placesBeside(parent, stack);
    // The attribute alone, not setUpdatesEnabled: the layout then leaves the children's updates as they are.
    parent->setAttribute(Qt::WA_UpdatesDisabled, true);
    // The layout finds updates disabled and so does not switch them off and on itself, which would
    // repaint the whole parent.
    stack->setCurrentIndex(index);
    // Clearing the bare attribute schedules no repaint, unlike setUpdatesEnabled(true), so the two
    // update calls below have to ask for it.
    parent->setAttribute(Qt::WA_UpdatesDisabled, false);
    next->update();
    // Measured after the switch, since showing the page is what moves the widgets; the region is
    // in the parent's coordinates, as update() expects.
    const QRegion moved = movedSince(places);
    if (!moved.isEmpty())
        parent->update(moved);
}

// Shows the page and nothing more: no protocol row runs, so nothing is fetched and the header
// stays as it is. A name without a row in the page table is ignored. The stack must exist by now,
// as it is used without a test.
void Widget::showPageOf(const QString &radioName)
{
    if (const PageRow *row = pageRowOf(radioName))
        showStackedPage(pageStack, row->page);
}

// The slots from here on have names of the form on_object_signal, which Qt's connectSlotsByName
// matches against object names at run time. Renaming a button therefore also means renaming its
// slot and the string passed on.
void Widget::on_radioButton_jx_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jx"), checked);
}

void Widget::on_radioButton_lbtt_toggled(bool checked)
{
    // The unchecked state is passed on too, because some rows refresh the header or switch the
    // page even then. Filtering it out here would drop those steps.
    runPageOf(QStringLiteral("radioButton_lbtt"), checked);
}

void Widget::on_radioButton_zrzt_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_zrzt"), checked);
}

void Widget::on_radioButton_rq_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_rq"), checked);
}

void Widget::on_radioButton_fk_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_fk"), checked);
}

void Widget::on_radioButton_lhb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_lhb"), checked);
}

void Widget::on_radioButton_bkld_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_bkld"), checked);
}

void Widget::on_radioButton_todayLy_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_todayLy"), checked);
}

void Widget::on_radioButton_ztb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ztb"), checked);
}

void Widget::on_radioButton_zb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_zb"), checked);
}

void Widget::on_radioButton_dtb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_dtb"), checked);
}

void Widget::on_radioButton_tck_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_tck"), checked);
}

void Widget::on_radioButton_vrn_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_vrn"), checked);
}

void Widget::on_radioButton_sslh_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_sslh"), checked);
}

void Widget::on_radioButton_jjxg_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jjxg"), checked);
}

void Widget::on_radioButton_thszt_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_thszt"), checked);
}

void Widget::on_radioButton_jiucai_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jiucai"), checked);
}

void Widget::on_radioButton_qjtj_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_qjtj"), checked);
}

void Widget::on_radioButton_hxlh_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_hxlh"), checked);
}

void Widget::on_radioButton_lhxw_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_lhxw"), checked);
}

void Widget::on_radioButton_yzdx_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_yzdx"), checked);
}

void Widget::on_radioButton_csm_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_csm"), checked);
}

void Widget::on_radioButton_pzld_toggled(bool checked)
{
    // The string is looked up at run time: a misspelt name compiles, finds no row and leaves the
    // click without effect.
    runPageOf(QStringLiteral("radioButton_pzld"), checked);
}

void Widget::on_radioButton_one_jx_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_one_jx"), checked);
}

void Widget::on_radioButton_vrnzt_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_vrnzt"), checked);
}

void Widget::on_radioButton_ztgjj_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ztgjj"), checked);
}

void Widget::on_radioButton_A_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_A"), checked);
}

void Widget::on_radioButton_yzdx2_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_yzdx2"), checked);
}

void Widget::on_radioButton_bkztld_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_bkztld"), checked);
}

void Widget::on_radioButton_xgbzt_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_xgbzt"), checked);
}

void Widget::on_radioButton_bkztldxgb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_bkztldxgb"), checked);
}

void Widget::on_radioButton_xgbrdjd_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_xgbrdjd"), checked);
}

void Widget::on_radioButton_jjqc_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jjqc"), checked);
}

void Widget::on_radioButton_thsztjj_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_thsztjj"), checked);
}

void Widget::on_radioButton_brxg_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_brxg"), checked);
}

void Widget::on_radioButton_aggdNum_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_aggdNum"), checked);
}

void Widget::on_radioButton_agvrnztyy_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_agvrnztyy"), checked);
}

void Widget::on_radioButton_ssdp_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ssdp"), checked);
}

void Widget::on_radioButton_bkdj_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_bkdj"), checked);
}

void Widget::on_radioButton_fplztyy_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_fplztyy"), checked);
}

void Widget::on_radioButton_zdjk_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_zdjk"), checked);
}

void Widget::on_radioButton_fxb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_fxb"), checked);
}

void Widget::on_radioButton_scqx_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_scqx"), checked);
}

void Widget::on_radioButton_thslhb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_thslhb"), checked);
}

void Widget::on_radioButton_ssdd_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ssdd"), checked);
}

void Widget::on_radioButton_pmsl_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_pmsl"), checked);
}

void Widget::on_radioButton_dcznxg_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_dcznxg"), checked);
}

void Widget::on_radioButton_ltjj_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ltjj"), checked);
}

void Widget::on_radioButton_jybkld_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jybkld"), checked);
}

void Widget::on_radioButton_tzrl_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_tzrl"), checked);
}

void Widget::on_radioButton_jycyk_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jycyk"), checked);
}

void Widget::on_radioButton_ttxw_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_ttxw"), checked);
}

void Widget::on_radioButton_zxg_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_zxg"), checked);
}

void Widget::on_radioButton_clszt_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_clszt"), checked);
}

void Widget::on_radioButton_jjfd_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_jjfd"), checked);
}

void Widget::on_radioButton_thswcxg_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_thswcxg"), checked);
}

// A further page needs a slot like this and an entry in the page table under the same name. A
// protocol row is needed only if the page does more than show itself, since runPage has a plain
// path for pages without one.
void Widget::on_radioButton_dpzb_toggled(bool checked)
{
    runPageOf(QStringLiteral("radioButton_dpzb"), checked);
}
