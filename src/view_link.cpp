#include "view_link.h"

#include "controls.h"
#include "viewer_state.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The values the keys step. A value the keys reach by steps from the start is written
// as its step ("0.4", though three presses of "-" from 0.7 leave 0.39999999999999997);
// one they left off its step (a float rounds at each press, so "x" then "z" need not
// come back) with every digit. Read back, a number with every digit, within a tenth
// of a step of one, is taken as it is; any other number as the step nearest it, ties
// away from the start, within the link's bounds.
struct Stepped {
    const char* name;
    unsigned char up, down; // the keys that step it
    int start, step, decimals; // in units of a tenth or a hundredth
    int fewest, most;          // the link's bounds, in steps from the start
    int everyDigit;            // significant digits of a value written as it is
    bool clampedByRadius;      // the arrows never reach back past the centre
    double (*read)();
    void (*write)(double value);
};

const Stepped lattice = {"size", '2', '1', 5, 2, 0, -2, 3, INT_MAX, false, // never but a step
                         [] { return double(AmountSphere); },
                         [](double v) { AmountSphere = static_cast<int>(v); }};
const Stepped radius = {"radius", '+', '-', 7, 1, 1, -7, 993, 17, false,
                        [] { return sphereSize; }, [](double v) { sphereSize = v; }};
const Stepped gaps = {"spacing", 'x', 'z', 37, 1, 1, -37, 963, 9, false,
                      [] { return double(spacing); },
                      [](double v) { spacing = static_cast<float>(v); }};
const Stepped arrows = {"arrows", 's', 'a', 30, 5, 2, -2006, 1994, 9, true,
                        [] { return double(vectorLength); },
                        [](double v) { vectorLength = static_cast<float>(v); }};

// The turn and the tilt: any float a drag or the arrows leave, within a bound.
struct Angle {
    const char* name;
    float* value;
};
const Angle turn = {"turn", &yRot};
const Angle tilt = {"tilt", &xRot};
const double widestAngle = 1e6;

const int mostSpinAt = 2147483647;
const int creditsFrames = 2275; // the first 1000 red, then the cycle of 1275

double unit(const Stepped& s)
{
    return std::pow(10.0, -s.decimals);
}

// The step's value as the link writes it, as a number.
double stepNumber(const Stepped& s, int k)
{
    return (s.start + static_cast<double>(k) * s.step) / std::pow(10.0, s.decimals);
}

// The step's value as the link writes it.
std::string stepText(const Stepped& s, int k)
{
    const long long units = s.start + static_cast<long long>(k) * s.step;
    char text[32];
    if (s.decimals == 0) {
        std::snprintf(text, sizeof text, "%lld", units);
        return text;
    }
    std::snprintf(text, sizeof text, "%.*f", s.decimals, static_cast<double>(units) * unit(s));
    std::string t = text;
    while (t.back() == '0')
        t.pop_back();
    if (t.back() == '.')
        t.pop_back();
    return t == "-0" ? "0" : t;
}

// The step nearest a value, within the bounds.
int nearestStep(const Stepped& s, double value)
{
    const double steps = (value / unit(s) - s.start) / s.step;
    if (!(steps > s.fewest))
        return s.fewest;
    if (!(steps < s.most))
        return s.most;
    return static_cast<int>(std::llround(steps));
}

// What k presses of a value's keys from the start give, by the keys' own code: the
// arrows at the radius the state has.
double stepValue(const Stepped& s, int k)
{
    const ViewerValues before = viewerValues(); // kept while the steps are tried
    resetViewerState();
    if (s.clampedByRadius)
        sphereSize = before.radius;
    for (int i = 0; i < std::abs(k); i++)
        applyKey(k > 0 ? s.up : s.down);
    const double value = s.read();
    setViewerValues(before);
    return value;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The number a part's value writes: an optional minus, digits with an optional point,
// and an optional exponent, nothing else (no NaN, no Infinity, no hexadecimal).
bool number(const std::string& text, double& value, int& digits)
{
    std::size_t i = text[0] == '-' ? 1 : 0;
    digits = 0;
    int all = 0; // of a zero, every digit counts
    bool leading = true, point = false;
    for (; i < text.size(); i++) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            all++;
            leading = leading && c == '0';
            digits += leading ? 0 : 1;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!all)
        return false;
    if (leading)
        digits = all;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            i++;
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - from < 4)
            i++;
        if (i == from)
            return false;
    }
    if (i != text.size())
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

// Whole milliseconds or frames, from 0 to most.
bool wholeNumber(const std::string& text, int most, int& value)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long n = std::atoll(text.c_str());
    if (n > most)
        return false;
    value = static_cast<int>(n);
    return true;
}

std::string printable(const std::string& part)
{
    std::string shown;
    for (char c : part.substr(0, 40))
        shown += c >= ' ' && c <= '~' ? c : '?';
    return part.size() > 40 ? shown + "..." : shown;
}

std::string shortestFloat(float value)
{
    char text[32];
    for (int precision = 1;; precision++) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || precision == 9)
            return text;
    }
}

// A value as the link writes it: its step, or every digit.
std::string valueText(const Stepped& s, double value)
{
    const int k = nearestStep(s, value);
    if (sameBits(value, stepValue(s, k)))
        return stepText(s, k);
    char every[40];
    std::snprintf(every, sizeof every, "%#.*g", s.everyDigit, value);
    return every;
}

void writeStepped(std::string& link, const Stepped& s)
{
    const double value = s.read();
    if (sameBits(value, stepValue(s, 0)))
        return;
    link += std::string(link.empty() ? "" : "&") + s.name + "=" + valueText(s, value);
}

// A part's number, or the part set aside, and said so.
bool numberOf(const std::string& part, const std::string& text, std::vector<LinkNote>& notes,
              double& value, int& digits)
{
    if (number(text, value, digits))
        return true;
    notes.push_back({printable(part), ""});
    return false;
}

void readStepped(const Stepped& s, const std::string& part, const std::string& text,
                 std::vector<LinkNote>& notes)
{
    double value;
    int digits;
    if (!numberOf(part, text, notes, value, digits))
        return;
    const int k = nearestStep(s, value);
    const double nearest = stepNumber(s, k);
    // As written: every digit taken, as the value is kept (a float, for all but the
    // radius), near a step, or the arrows at the clamp, where the radius puts them; or
    // the step written, where the keys reach it (no guard or clamp stopped them short).
    bool asWritten = false;
    if (digits >= s.everyDigit && std::fabs(value - nearest) < s.step * unit(s)) {
        s.write(value);
        const double kept = s.read();
        const bool nearAStep = std::fabs(kept - stepNumber(s, nearestStep(s, kept))) <= s.step * unit(s) / 10;
        const bool atClamp = s.clampedByRadius && kept == static_cast<float>(-sphereSize);
        // Never below the least the keys leave (a radius above 0, a spacing not below 0).
        asWritten = (nearAStep || atClamp) && (s.clampedByRadius || kept >= stepValue(s, s.fewest));
    }
    if (!asWritten) {
        s.write(stepValue(s, k));
        asWritten = value == nearest && nearestStep(s, s.read()) == k;
    }
    if (s.clampedByRadius && -sphereSize > vectorLength) { // as every key leaves them
        const float clamped = static_cast<float>(-sphereSize);
        asWritten = asWritten && clamped == vectorLength;
        vectorLength = clamped;
    }
    if (!asWritten)
        notes.push_back({printable(part), valueText(s, s.read())});
}

void readAngle(const Angle& a, const std::string& part, const std::string& text,
               std::vector<LinkNote>& notes)
{
    double value;
    int digits;
    if (!numberOf(part, text, notes, value, digits))
        return;
    if (std::fabs(value) > widestAngle) {
        value = std::copysign(widestAngle, value);
        notes.push_back({printable(part), shortestFloat(static_cast<float>(value))});
    }
    *a.value = static_cast<float>(value);
}

} // namespace

std::string viewLink(const LinkedMotion& motion)
{
    std::string link;
    for (const Stepped* s : {&lattice, &radius, &gaps, &arrows})
        writeStepped(link, *s);
    const auto add = [&link](const std::string& part) { link += (link.empty() ? "" : "&") + part; };
    if (functionFlag == 1)
        add("wire");
    for (const Angle* a : {&turn, &tilt})
        if (!sameBits(*a->value, 0.0f))
            add(std::string(a->name) + "=" + shortestFloat(*a->value));
    if (motion.paused) {
        add(motion.spinAt ? "paused=" + std::to_string(motion.spinAt) : "paused");
        if (motion.creditsFrame)
            add("credits=" + std::to_string(motion.creditsFrame));
    }
    return link;
}

LinkedMotion followLink(const std::string& link, bool cut, std::vector<LinkNote>& notes)
{
    // Each name's last part, in the link's order; then each taken in the keys' order, so
    // that the arrows meet the radius the link gives, wherever it stands.
    struct Part {
        std::string whole, value;
        bool valued = false, given = false;
    };
    const char* const names[] = {"size", "radius", "spacing", "arrows", "wire",
                                 "turn", "tilt",   "paused",  "credits"};
    Part parts[sizeof names / sizeof *names];
    int read = 0;
    const std::string text = link.substr(0, linkLongest);
    cut = cut || link.size() > linkLongest;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('&', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string whole = text.substr(at, end - at);
        at = end + 1;
        if (whole.empty())
            continue;
        if (++read > linkMostParts) {
            cut = true;
            break;
        }
        const std::size_t equals = whole.find('=');
        const std::string name = whole.substr(0, equals);
        std::size_t i = 0;
        while (i < sizeof names / sizeof *names && name != names[i])
            i++;
        if (i == sizeof names / sizeof *names)
            notes.push_back({printable(whole), ""});
        else
            parts[i] = {whole, equals == std::string::npos ? "" : whole.substr(equals + 1),
                        equals != std::string::npos, true};
    }

    resetViewerState();
    const Stepped* const stepped[] = {&lattice, &radius, &gaps, &arrows};
    for (int i = 0; i < 4; i++)
        if (parts[i].given) {
            if (parts[i].valued)
                readStepped(*stepped[i], parts[i].whole, parts[i].value, notes);
            else
                notes.push_back({printable(parts[i].whole), ""});
        }
    // A part given whose value cannot be taken is set aside.
    const auto taken = [&notes](const Part& p, bool valueTaken) {
        if (p.given && !valueTaken)
            notes.push_back({printable(p.whole), ""});
        return p.given && valueTaken;
    };
    if (taken(parts[4], !parts[4].valued || parts[4].value == "1"))
        functionFlag = 1;
    const Angle* const angles[] = {&turn, &tilt};
    for (int i = 5; i < 7; i++)
        if (taken(parts[i], parts[i].valued))
            readAngle(*angles[i - 5], parts[i].whole, parts[i].value, notes);
    LinkedMotion motion;
    motion.paused = taken(parts[7], !parts[7].valued || wholeNumber(parts[7].value, mostSpinAt, motion.spinAt));
    int frame = 0;
    if (taken(parts[8], motion.paused && wholeNumber(parts[8].value, creditsFrames - 1, frame)))
        motion.creditsFrame = frame;
    if (cut)
        notes.push_back({"the rest of the link", ""});
    return motion;
}
