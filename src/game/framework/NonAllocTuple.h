#pragma once
// Plain value pairs and triples for signal payloads: firing never allocates.

namespace game {

template <class T1, class T2> struct NonAllocTuple {
    T1 X1;
    T2 X2;
};

template <class T1, class T2, class T3> struct NonAllocTruple {
    T1 X1;
    T2 X2;
    T3 X3;
};

} // namespace game
