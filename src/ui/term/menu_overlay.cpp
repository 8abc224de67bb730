/*
 * Turns the window model's system menu into entries for the terminal to draw, and answers keys and
 * clicks on them. Open stores the window and whether to add the Signals entry, then calls Reload,
 * which builds the entries again, puts Signals before the first separator or at the end, and marks
 * the first entry that can be chosen. OnKey and OnClick either move the mark or return an Outcome:
 * close alone, or close with the chosen entry's id for the caller to carry out.
 */
#include "ui/term/menu_overlay.h"

#include <algorithm>
#include <cctype>

#include "afx/access_key.h"

namespace ui::term {
namespace {

MenuOverlay::Entry ToEntry(const afx::MenuItem& item)
{
    // Text after a tab becomes the shortcut and the rest goes to ParseAccessText: "&Move\tAlt+F7"
    // gives label "Move", access 'm' and shortcut "Alt+F7".
    MenuOverlay::Entry e{(item.flags & MF_SEPARATOR) != 0, (item.flags & MF_GRAYED) == 0, item.id, {}, 0, -1, {}};
    std::string_view text = item.text;
    if (auto tab = text.find('\t'); tab != std::string_view::npos) {
        e.shortcut = std::string(text.substr(tab + 1));
        text = text.substr(0, tab);
    }
    afx::AccessText parsed = afx::ParseAccessText(text);
    e.label = std::move(parsed.shown);
    e.access = parsed.key;
    e.accessAt = parsed.keyAt;
    return e;
}

bool Choosable(const MenuOverlay::Entry& e) { return !e.separator && e.enabled; }

}  // namespace

void MenuOverlay::Open(afx::Window* top, bool signals)
{
    m_top = top;
    m_signals = signals;
    Reload();
}

void MenuOverlay::Reload()
{
    m_entries.clear();
    // The view's entry goes with the window's own (Move, Close), before the separated about
    // entry, which stays last.
    bool offered = !m_signals;
    const Entry signals{false, true, kSignalsCommand, "Signals...", 0, -1, "F2"};
    if (m_top)
        for (const afx::MenuItem& item : m_top->sysMenu.Items()) {
            Entry entry = ToEntry(item);
            if (entry.separator && !offered) {
                m_entries.push_back(signals);
                offered = true;
            }
            m_entries.push_back(entry);
        }
    if (m_top && !offered)
        m_entries.push_back(signals);
    m_marked = -1;
    // From -1, Move(1) marks entry 0 or the first choosable entry after it; with none choosable
    // the mark stays -1.
    Move(1);
}

int MenuOverlay::Width() const
{
    std::size_t widest = 0;
    for (const Entry& e : m_entries)
        widest = std::max(widest, e.label.size() + (e.shortcut.empty() ? 0 : e.shortcut.size() + 3));
    // Example: "Close" with shortcut "Alt+F4" needs 5 + 6 + 3 = 14 cells, so the width is 16.
    return static_cast<int>(widest) + 2;
}

void MenuOverlay::Move(int step)
{
    // The index wraps both ways: with step -1 from mark 0, k = 1 gives n - 1, the last entry. The
    // current entry is tried last, and with no entries the loop does not run.
    int n = static_cast<int>(m_entries.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((m_marked + step * k) % n + n) % n;
        if (Choosable(m_entries[static_cast<std::size_t>(i)])) {
            m_marked = i;
            return;
        }
    }
}

MenuOverlay::Outcome MenuOverlay::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || !Choosable(m_entries[static_cast<std::size_t>(index)]))
        return {};
    return {true, m_entries[static_cast<std::size_t>(index)].id};
}

MenuOverlay::Outcome MenuOverlay::OnKey(const KeyInput& key)
{
    if (key.kind == KeyInput::Kind::Char) {
        // Access letters are stored in lower case, so the typed byte is lowered first, and byte 0
        // matches nothing. Only the first entry with the letter counts; if it is disabled, Choose
        // returns an empty Outcome and the menu stays open.
        auto letter = static_cast<char>(std::tolower(key.ch));
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (letter && m_entries[i].access == letter)
                return Choose(static_cast<int>(i));
        return {};
    }
    if (key.kind != KeyInput::Kind::Key)
        return {};
    switch (key.vk) {
    case VK_UP: Move(-1); return {};
    case VK_DOWN: Move(1); return {};
    // Home and End reuse Move: from -1 forward reaches the first choosable entry, and from 0
    // backward wraps round to the last.
    case VK_HOME: m_marked = -1; Move(1); return {};
    case VK_END: m_marked = 0; Move(-1); return {};
    // With no mark (-1), Choose returns an empty Outcome and the menu stays open.
    case VK_RETURN: return Choose(m_marked);
    case VK_ESCAPE:
    case VK_F10:
    case VK_SPACE:  // Alt+Space again closes it, as it opened it
        return {true, std::nullopt};
    default: return {};
    }
}

MenuOverlay::Outcome MenuOverlay::OnClick(std::optional<int> entry)
{
    if (!entry)
        return {true, std::nullopt};
    return Choose(*entry);
}

}  // namespace ui::term
