// How the command line and the shell say that something failed: a Result holds either the value
// asked for or a Problem, the sentence that tells the user why there is none. Every failure on
// these paths ends as such a sentence, so it is worded where the cause is known (an errno read
// there) and handed up as it is; no exception, errno or empty string crosses a library's edge,
// and no library ends the program.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace base {

// Why there is no value, in words for the user.
struct Problem {
    std::string text;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Problem problem) : m_state(std::in_place_index<1>, std::move(problem)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    T& operator*() { return std::get<0>(m_state); }
    const T& operator*() const { return std::get<0>(m_state); }
    T* operator->() { return &std::get<0>(m_state); }
    const T* operator->() const { return &std::get<0>(m_state); }

    // Only when not Ok(): the problem's words.
    const std::string& Why() const { return std::get<1>(m_state).text; }

private:
    std::variant<T, base::Problem> m_state;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Problem problem) : m_problem(std::move(problem.text)), m_failed(true) {}

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Why() const { return m_problem; }

private:
    std::string m_problem;
    bool m_failed = false;
};

}  // namespace base
