#pragma once
// Key tracks that move one node's local matrix: C_ANIM_TRACK (the position, rotation, scale
// and matrix keys of a .x animation, sampled by key number), C_TWEEN_TRACK (a straight move
// from one matrix to another) and C_PATH_TRACK (a walk along points in a plane). A track
// writes the matrix it is given and knows nothing of nodes, so one track can drive any node.
// C_ANIM_TRACK is a C_OBJECT so that the node it was read with owns it (owned resources).

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

struct C_POSITION_KEY {
    int32_t time = 0;
    C_VECTOR3 value;
};

struct C_ROTATION_KEY {
    int32_t time = 0;
    C_QUATERNION value;
};

struct C_SCALE_KEY {
    int32_t time = 0;
    C_VECTOR3 value{1.0f, 1.0f, 1.0f};
};

// A whole-matrix key and its decomposition (filled by C_ANIM_TRACK::AddMatrixKey).
struct C_MATRIX_KEY {
    int32_t time = 0;
    C_MATRIX matrix = C_MATRIX::Identity();
    C_VECTOR3 translation;
    C_QUATERNION rotation;
    C_VECTOR3 scale{1.0f, 1.0f, 1.0f};
};

// Splits M into row lengths (scale), the rotation of the normalised 3x3 part and the
// translation row. A row whose length is within 0.00001 of 1, or is zero, is not divided.
void DecomposeMatrix(const C_MATRIX& m, C_VECTOR3* scale, C_QUATERNION* rotation,
                     C_VECTOR3* translation);

class C_ANIM_TRACK : public C_OBJECT {
public:
    // Key duration the .x reader gives the nodes it animates: one key per frame at 30 fps.
    static constexpr float kFileKeyDuration = 33.333336f;

    std::vector<C_POSITION_KEY> positionKeys;
    std::vector<C_ROTATION_KEY> rotationKeys;
    std::vector<C_SCALE_KEY> scaleKeys;
    std::vector<C_MATRIX_KEY> matrixKeys;

    uint8_t exactKey = 0;  // sampling uses the exact-key lookup only
    uint8_t repeat = 1;    // 1: loop; 0: play once and hold the last key
    uint8_t finished = 0;  // a play-once track has reached its end
    int32_t firstKey = 0;
    int32_t lastKey = 0;
    int32_t wrapLength =
        1;                  // added to a key time when interpolating from the last key to the first
    float duration = 0.0f;  // ms

    // Appends a matrix key with its decomposition.
    void AddMatrixKey(int32_t time, const C_MATRIX& m);
    // After the keys are read: first 0, last = the largest key time T, wrap T + 1 and
    // duration T x keyDuration.
    void FinishKeys(float keyDuration);
    // The largest key time over the four lists (0 without keys).
    int32_t LargestKeyTime() const;
    bool HasKeys() const;

    // Writes the pose at ELAPSED ms (KEY_DURATION ms per key) into *LOCAL: looping, or play
    // once and then hold the last key and set `finished`. A finished play-once track writes
    // nothing.
    void Sample(float elapsed, float keyDuration, C_MATRIX* local);
    // Writes the pose at key KEY plus FRACTION (0..1) of the step to the next key.
    void SampleAt(int32_t key, float fraction, C_MATRIX* local) const;
    // The keys whose time is exactly KEY: position sets the translation, rotation the 3x3
    // part, a matrix key the whole matrix.
    void ApplyExactKey(int32_t key, C_MATRIX* local) const;
};

// Moves a node from a start matrix to an end matrix in a given time (rotation slerped,
// translation linear).
class C_TWEEN_TRACK {
public:
    void Set(const C_MATRIX& start, const C_MATRIX& end, float durationMs, bool repeat);
    // Writes the matrix at ELAPSED ms into *LOCAL. Past the duration a play-once track writes
    // the end matrix once and is finished (then writes nothing); a repeating one wraps.
    void Sample(float elapsed, C_MATRIX* local);
    bool Finished() const { return m_finished != 0; }
    float Duration() const { return m_duration; }

private:
    C_QUATERNION m_startRotation;
    C_QUATERNION m_endRotation;
    C_VECTOR3 m_startTranslation;
    C_VECTOR3 m_delta;
    C_MATRIX m_end = C_MATRIX::Identity();
    float m_duration = 0.0f;
    uint8_t m_repeat = 0;
    uint8_t m_finished = 0;
};

// Moves a node along points of a plane at an even speed, optionally turning it to face its
// direction.
class C_PATH_TRACK {
public:
    struct C_POINT {
        float x = 0.0f;
        float y = 0.0f;
        float dx = 0.0f;  // to the next point
        float dy = 0.0f;
        float length = 0.0f;
        float duration = 0.0f;
        float start = 0.0f;
    };

    struct C_SETTINGS {
        // kPlaneXY, or anything else for the x/z plane.
        int32_t plane = 0;
        // The node turns to face its direction of travel (in the x/z plane its local -z, the
        // way characters face).
        bool orient = false;
        // The path closes back to its first point and starts again.
        bool repeat = false;
    };
    static constexpr int32_t kPlaneXY = 2;

    explicit C_PATH_TRACK(const C_SETTINGS& settings);

    // Stores the point and completes the previous point's delta and length.
    void AddPoint(float x, float y);
    // Spreads DURATION (ms) over the segments in proportion to their lengths (with the
    // closing segment when repeating).
    void SetDuration(float durationMs);
    // Duration = total length / SPEED (per ms); a speed of zero or less changes nothing.
    void SetSpeed(float speed);
    // Writes the node's position (and heading) at ELAPSED ms into *LOCAL. A track that does
    // not repeat ends on its last point still facing along its last segment.
    void Sample(float elapsed, C_MATRIX* local);

    bool Finished() const { return m_finished != 0; }
    float TotalLength() const { return m_totalLength; }
    float Duration() const { return m_duration; }
    const std::vector<C_POINT>& Points() const { return m_points; }

private:
    void Orient(size_t segment, C_MATRIX* local) const;

    std::vector<C_POINT> m_points;
    float m_totalLength = 0.0f;
    float m_duration = 0.0f;
    int32_t m_plane = 0;
    uint8_t m_orient = 0;
    uint8_t m_repeat = 0;
    uint8_t m_finished = 0;
    uint8_t m_closed = 0;  // the closing segment's length is in the total
    int64_t m_segment = -1;
};
