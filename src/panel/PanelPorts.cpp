// Which ports answer, which one is in use, and the user's choice of another.
#include <algorithm>
#include <cstdlib>

#include "shell/config.h"
#include "panel/LptPanelDlg.h"
#include "port/candidate_table.h"
#include "port/direction_notes.h"
#include "port/panel_choice.h"
#include "port/portio.h"
#include "io/register_map.h"

void CLptPanelDlg::LoadPorts()
{
    // Labels in ascending text order: each answering port lands at the end of the sorted list,
    // at index m_nPortCount, which the selection below relies on.
    const std::vector<port::CandidatePort> candidates = port::CandidatePorts();
    m_strPortLabel.assign(candidates.size(), CString());
    m_nPortAddr.assign(candidates.size(), 0);
    for (std::size_t i = 0; i < candidates.size(); i++) {
        m_strPortLabel[i] = candidates[i].strLabel;
        m_nPortAddr[i] = candidates[i].nAddr;
    }

    // The saved choice is read before any port is touched.
    CString strSaved = config::ReadSavedText();

    // The probe drives each port's data lines and its control lines low (Init holds a printer
    // in reset): what each held before is kept, to be given back to every port the panel does
    // not use.
    std::vector<int> nDataBefore(m_nPortAddr.size(), 0);
    std::vector<int> nControlBefore(m_nPortAddr.size(), 0);
    std::vector<int> nAnswered;
    m_nPortCount = 0;
    for (std::size_t i = 0; i < m_nPortAddr.size(); i++) {
        const port::Probe probe = port::ProbePort(static_cast<std::uint16_t>(m_nPortAddr[i]));
        nDataBefore[i] = probe.data;
        nControlBefore[i] = probe.control;
        if (!probe.answers) {
            continue;
        }
        m_cbBaseAddr.AddString(m_strPortLabel[i]);
        nAnswered.push_back(m_nPortAddr[i]);
        m_nPortCount++;
    }
    // The one chooser, on what the probes found: the saved port if it answered, else the default,
    // else the lowest port that answered (the list's first entry), selected so that OK remembers it.
    const port::PanelChoice choice = port::ChoosePanelPort(strSaved.Str(), [&](std::uint16_t nAddr) {
        return std::find(nAnswered.begin(), nAnswered.end(), nAddr) != nAnswered.end();
    });
    m_nBaseAddr = choice.base;
    if (choice.why == port::PanelChoice::Why::Saved || choice.lowest) {
        const int nIndex = static_cast<int>(
            std::find(nAnswered.begin(), nAnswered.end(), m_nBaseAddr) - nAnswered.begin());
        m_cbBaseAddr.SetCurSel(nIndex);
        m_cbBaseAddr.GetLBText(nIndex, m_strBaseAddr);
    }
    // Data first, so that a port found with TriState set gets its latch back before its lines
    // turn into inputs again; bits 6 and 7 read high and drive nothing.
    for (std::size_t i = 0; i < m_nPortAddr.size(); i++) {
        if (m_nPortAddr[i] == m_nBaseAddr)
            continue;
        auto p = static_cast<std::uint16_t>(m_nPortAddr[i]);
        WritePortByte(p, nDataBefore[i]);
        WritePortByte(static_cast<std::uint16_t>(p + io::lpt::kControl), nControlBefore[i]);
    }
    ShowPortInCaption();
}

void CLptPanelDlg::OnSelChangeBaseAddr()
{
    int nIndex = m_cbBaseAddr.GetCurSel();
    if (nIndex == CB_ERR) {
        return;
    }
    m_cbBaseAddr.GetLBText(nIndex, m_strBaseAddr);
    // No port access here: the next tick reads the lamps from the new base.
    m_nBaseAddr = static_cast<int>(std::strtol(m_strBaseAddr, nullptr, 16));
    ShowPortInCaption();  // the caption names how the newly picked port is reached
}

// The caption names how the port in use is reached, and the TriState help what the bit does there: "Vellix" alone for direct I/O,
// "Vellix - /dev/parport1" through ppdev, "Vellix - simulated port".
void CLptPanelDlg::ShowPortInCaption()
{
    const std::string strWay = port::WayTo(m_nBaseAddr);
    afx::SetMainCaptionSuffix(strWay.empty() ? std::string() : " - " + strWay);
    // Whether TriState turns the data lines around depends on the port in use, so its help does.
    const std::string strNote = port::DirectionNote(m_nBaseAddr);
    m_btnCtrlTriState.SetHelpNote(strNote);
    m_lampTriState.SetHelpNote(strNote);
}
