#pragma once
// The base of everything that can sit in a child list. Type queries replace casts: each returns
// the object itself when it is of that kind and null otherwise, so a walk that asks one
// question skips every child (and its subtree) that does not answer it. Deleting through a
// C_OBJECT pointer is safe (virtual destructor).

class C_GRO3D;
class C_WINDOW;
class C_NODE;
class C_BONE;
class C_CAMERA;

class C_OBJECT {
public:
    C_OBJECT() = default;
    C_OBJECT(const C_OBJECT&) = delete;
    C_OBJECT& operator=(const C_OBJECT&) = delete;
    virtual ~C_OBJECT() = default;

    virtual C_GRO3D* AsGRO3D() { return nullptr; }
    virtual C_WINDOW* AsWindow() { return nullptr; }
    virtual C_NODE* AsNode() { return nullptr; }
    virtual C_BONE* AsBone() { return nullptr; }
    virtual C_CAMERA* AsCamera() { return nullptr; }
};
