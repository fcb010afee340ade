#pragma once
// Key codes as the components name them: letters and digits by their ASCII code (lower case), Delete 127,
// and the classic numbering above 255 for keys without a character.
namespace sl::key {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Alpha0 = '0';
constexpr int Alpha1 = '1';
constexpr int Alpha2 = '2';
constexpr int A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i', J = 'j', K = 'k',
              L = 'l', M = 'm', N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r', S = 's', T = 't', U = 'u', V = 'v',
              W = 'w', X = 'x', Y = 'y', Z = 'z';
constexpr int Delete = 127;
constexpr int UpArrow = 273;
constexpr int DownArrow = 274;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int F1 = 282;
constexpr int F2 = 283;
constexpr int F3 = 284;
constexpr int F8 = 289;
constexpr int F11 = 292;
constexpr int F12 = 293;
constexpr int RightShift = 303;
constexpr int LeftShift = 304;
constexpr int RightControl = 305;
constexpr int LeftControl = 306;
constexpr int RightAlt = 307;
constexpr int LeftAlt = 308;
constexpr int MaxKey = 512; // exclusive upper bound of key codes

} // namespace sl::key
