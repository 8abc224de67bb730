// CLptPanelDlg: the register panel, the program's one main window.
#pragma once

#include <vector>

#include "afx/afxwin.h"
#include "res/resource.h"

class CLptPanelDlg : public CDialog {
public:
    explicit CLptPanelDlg(CWnd* pParent = nullptr);
    ~CLptPanelDlg() override;

    // The dialog template resource the dialog is built from, in the usual MFC manner.
    enum { IDD = IDD_PANEL };

    // Dialog data, in declaration order.
    CComboBox m_cbBaseAddr;
    CButton m_btnCtrlTriState;
    CButton m_btnCtrlInput;
    CButton m_btnCtrlInit;
    CButton m_btnCtrlAuto;
    CButton m_btnCtrlStrobe;
    CStatic m_lampInit;
    CStatic m_lampInput;
    CStatic m_lampTriState;
    CStatic m_lampStrobe;
    CStatic m_lampSelect;
    CStatic m_lampPEnd;
    CStatic m_lampError;
    CStatic m_lampBusy;
    CStatic m_lampAuto;
    CStatic m_lampAck;
    CButton m_btnData7;
    CButton m_btnData6;
    CButton m_btnData5;
    CButton m_btnData4;
    CButton m_btnData3;
    CButton m_btnData2;
    CButton m_btnData1;
    CButton m_btnData0;
    CStatic m_lampData7;
    CStatic m_lampData6;
    CStatic m_lampData5;
    CStatic m_lampData4;
    CStatic m_lampData3;
    CStatic m_lampData2;
    CStatic m_lampData1;
    CStatic m_lampData0;
    int m_bContinuousData;
    CString m_strDataValue;
    int m_bContinuousCtrl;

    // Run-time state.
    int m_nBaseAddr;
    CBitmap m_bmpButtonClear;
    CBitmap m_bmpButtonSet;
    CBitmap m_bmpLampOff;
    CBitmap m_bmpLampOn;
    // Eight entries each, one per data bit.
    int m_nSetMask[8];
    int m_nClearMask[8];
    HICON m_hIcon;
    // One entry per data bit D0 to D7, indexed alike with the data buttons and lamps.
    int m_nDataBitState[8];
    CButton* m_pDataButton[8];
    int m_nDataByte;
    CStatic* m_pDataLamp[8];
    // Five lamps, one per status input.
    CStatic* m_pStatusLamp[5];
    // Six entries each for the control bits' states, buttons and lamps.
    int m_nCtrlBitState[6];
    CButton* m_pCtrlButton[6];
    CStatic* m_pCtrlLamp[6];
    int m_nCtrlByte;
    int m_nCtrlWritten;
    // The candidate table, one entry per port the start-up found: the four legacy bases and any
    // other the kernel reports.
    std::vector<CString> m_strPortLabel;
    // Parallel to m_strPortLabel: the base address of the entry with the same index.
    std::vector<int> m_nPortAddr;
    int m_nPortCount;
    CString m_strBaseAddr;

protected:
    // MFC calls this from UpdateData and during initialisation to move values between the dialog
    // data members above and their controls.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void LoadPorts();
    void ShowPortInCaption();
    void InitDataPanel();
    void InitStatusPanel();
    void InitCtrlPanel();
    void ShowDataByte();
    void RefreshLamps();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT nIDEvent);
    void OnContinuousData();
    void OnSetData();
    void OnChangeDataValue();
    void OnContinuousCtrl();
    void OnSetCtrl();
    void OnSelChangeBaseAddr();
    // The command ID tells which button was pressed, so one handler can serve every bit's button.
    void OnCtrlBit(UINT nID);
    void OnDataBit(UINT nID);

    // Routes window messages to the On handlers above; the table is defined with the matching
    // BEGIN_MESSAGE_MAP.
    DECLARE_MESSAGE_MAP()
};
