#include "mainwindow/widget.h"

#include <QStackedLayout>

#include "mainwindow/views/pagetable.h"

void Widget::showPageOf(const QString &radioName)
{
    if (const PageRow *row = pageRowOf(radioName))
        pageStack->setCurrentIndex(row->page);
}

void Widget::on_radioButton_jx_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jx"));
}

void Widget::on_radioButton_lbtt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_lbtt"));
}

void Widget::on_radioButton_zrzt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_zrzt"));
}

void Widget::on_radioButton_rq_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_rq"));
}

void Widget::on_radioButton_fk_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_fk"));
}

void Widget::on_radioButton_lhb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_lhb"));
}

void Widget::on_radioButton_bkld_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_bkld"));
}

void Widget::on_radioButton_todayLy_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_todayLy"));
}

void Widget::on_radioButton_ztb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ztb"));
}

void Widget::on_radioButton_zb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_zb"));
}

void Widget::on_radioButton_dtb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_dtb"));
}

void Widget::on_radioButton_tck_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_tck"));
}

void Widget::on_radioButton_vrn_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_vrn"));
}

void Widget::on_radioButton_sslh_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_sslh"));
}

void Widget::on_radioButton_jjxg_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jjxg"));
}

void Widget::on_radioButton_thszt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_thszt"));
}

void Widget::on_radioButton_jiucai_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jiucai"));
}

void Widget::on_radioButton_qjtj_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_qjtj"));
}

void Widget::on_radioButton_hxlh_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_hxlh"));
}

void Widget::on_radioButton_lhxw_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_lhxw"));
}

void Widget::on_radioButton_yzdx_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_yzdx"));
}

void Widget::on_radioButton_csm_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_csm"));
}

void Widget::on_radioButton_pzld_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_pzld"));
}

void Widget::on_radioButton_one_jx_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_one_jx"));
}

void Widget::on_radioButton_vrnzt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_vrnzt"));
}

void Widget::on_radioButton_ztgjj_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ztgjj"));
}

void Widget::on_radioButton_A_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_A"));
}

void Widget::on_radioButton_yzdx2_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_yzdx2"));
}

void Widget::on_radioButton_bkztld_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_bkztld"));
}

void Widget::on_radioButton_xgbzt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_xgbzt"));
}

void Widget::on_radioButton_bkztldxgb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_bkztldxgb"));
}

void Widget::on_radioButton_xgbrdjd_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_xgbrdjd"));
}

void Widget::on_radioButton_jjqc_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jjqc"));
}

void Widget::on_radioButton_thsztjj_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_thsztjj"));
}

void Widget::on_radioButton_brxg_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_brxg"));
}

void Widget::on_radioButton_aggdNum_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_aggdNum"));
}

void Widget::on_radioButton_agvrnztyy_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_agvrnztyy"));
}

void Widget::on_radioButton_ssdp_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ssdp"));
}

void Widget::on_radioButton_bkdj_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_bkdj"));
}

void Widget::on_radioButton_fplztyy_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_fplztyy"));
}

void Widget::on_radioButton_zdjk_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_zdjk"));
}

void Widget::on_radioButton_fxb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_fxb"));
}

void Widget::on_radioButton_scqx_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_scqx"));
}

void Widget::on_radioButton_thslhb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_thslhb"));
}

void Widget::on_radioButton_ssdd_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ssdd"));
}

void Widget::on_radioButton_pmsl_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_pmsl"));
}

void Widget::on_radioButton_dcznxg_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_dcznxg"));
}

void Widget::on_radioButton_ltjj_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ltjj"));
}

void Widget::on_radioButton_jybkld_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jybkld"));
}

void Widget::on_radioButton_tzrl_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_tzrl"));
}

void Widget::on_radioButton_jycyk_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jycyk"));
}

void Widget::on_radioButton_ttxw_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_ttxw"));
}

void Widget::on_radioButton_zxg_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_zxg"));
}

void Widget::on_radioButton_clszt_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_clszt"));
}

void Widget::on_radioButton_jjfd_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_jjfd"));
}

void Widget::on_radioButton_thswcxg_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_thswcxg"));
}

void Widget::on_radioButton_dpzb_toggled(bool)
{
    showPageOf(QStringLiteral("radioButton_dpzb"));
}
