#pragma once

#include "app/TabPage.h"

// Tab "参数设置": set or query one device parameter on every selected device, and import or
// verify a file of default parameters.
class CParamSettingDlg : public TabPage {
    Q_OBJECT
  public:
    explicit CParamSettingDlg(QWidget* tabControl);
    ~CParamSettingDlg() override;

    // 设置 / 查询 (1143, 1144) follow the selection; 导入 / 校验 (1045, 1046) also need a path.
    void EnableCommands(bool any) override;

  private slots:
    void OnParameterChanged(int index);
    void OnSet();
    void OnQuery();
    void OnBrowse();
    void OnImport();
    void OnVerify();
    void OnPathChanged();

  private:
    void loadPath();
    void savePath() const;
};
