/*
 * Turns elapsed milliseconds into a node's local matrix for three kinds of motion: key frames, a
 * tween between two matrices, and a walk along points in a plane. Key frames are added first,
 * FinishKeys then fixes their range, and sampling turns time into a key number plus a fraction
 * before interpolating each channel. A tween must be set before it is sampled; a path needs its
 * points first and its duration or speed after them. Progress such as the finished flag lives in
 * the track, so nodes sharing one track share that too.
 */
#include "engine/animation/animation_track.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The two keys to interpolate at C = key A plus a fraction, and the factor between them. The
// pair is the first key whose time >= A with the key after it when its time is A, else the
// key before it. Before the first key the first key holds; after the last the last key holds,
// or, when LOOP, the pair runs from the last key to the first one a wrap later, so the motion
// goes on round the loop. The factor stays within 0..1: no value lies outside the keys. False
// without keys.
template <class KEY>
bool FindKeyPair(const std::vector<KEY>& keys, int32_t a, float c, int32_t wrap, bool loop,
                 size_t* k0, size_t* k1, float* factor) {
    const size_t n = keys.size();
    if (n == 0) {
        return false;
    }
    // The scan needs keys in ascending time. With keys at 0, 10 and 20, a = 13 and c = 13.5, it
    // stops at 20, picks the pair 10 and 20, and the factor is 3.5 / 10 = 0.35.
    size_t i = 0;
    while (i < n && keys[i].time < a) {
        ++i;
    }
    *factor = 0.0f;
    if (i == n) {
        *k0 = n - 1;
        *k1 = loop ? 0 : n - 1;
    } else if (keys[i].time == a) {
        *k0 = i;
        *k1 = i + 1 < n ? i + 1 : loop ? 0 : i;
    } else if (i == 0) {
        *k0 = 0;
        *k1 = 0;
        return true;
    } else {
        *k0 = i - 1;
        *k1 = i;
    }
    const float t0 = static_cast<float>(keys[*k0].time);
    float t1 = static_cast<float>(keys[*k1].time);
    // The second key lies before the first one, so it is moved one wrap later. With keys at 0 and
    // 5, a wrap of 11 and c = 8.5, the pair is 5 to 11 and the factor 3.5 / 6, about 0.58. A
    // single key paired with itself is not moved.
    if (*k1 <= *k0 && *k0 != *k1) {
        t1 += static_cast<float>(wrap);
    }
    // Equal times, from a single key or from duplicates, leave the factor at 0 and avoid a
    // division by zero.
    if (t1 > t0) {
        *factor = std::clamp((c - t0) / (t1 - t0), 0.0f, 1.0f);
    }
    return true;
}

// Replaces the upper three by three part, and with it any scale held there; the translation row
// stays. A scale therefore has to be applied after this.
void WriteRotation(const C_QUATERNION& q, C_MATRIX* local) {
    const C_MATRIX r = MatrixRotationQuaternion(q);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            local->m[row][col] = r.m[row][col];
        }
    }
}

// The rows are the node's axes, so each factor stretches along a local axis, whatever the rotation
// is.
void ScaleRows(const C_VECTOR3& s, C_MATRIX* local) {
    const float f[3] = {s.x, s.y, s.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            local->m[row][col] *= f[row];
        }
    }
}

// Divides the first three rows by their lengths, so that a scale key applied to a matrix
// whose rotation part was not rewritten this step does not compound with the last one.
void NormaliseRows(C_MATRIX* local) {
    for (int row = 0; row < 3; ++row) {
        const float len = Vec3Length({local->m[row][0], local->m[row][1], local->m[row][2]});
        // A row of length zero has no direction to restore and stays as it is.
        if (len > 0.0f) {
            for (int col = 0; col < 3; ++col) {
                local->m[row][col] /= len;
            }
        }
    }
}

}  // namespace

void DecomposeMatrix(const C_MATRIX& m, C_VECTOR3* scale, C_QUATERNION* rotation,
                     C_VECTOR3* translation) {
    C_MATRIX n = m;
    float len[3];
    for (int row = 0; row < 3; ++row) {
        // The length of a row is the scale of that axis: a row (0, 2, 0) gives scale 2 and leaves
        // (0, 1, 0) for the rotation. Rows within 0.00001 of unit length are not divided.
        len[row] = Vec3Length({m.m[row][0], m.m[row][1], m.m[row][2]});
        if (std::fabs(len[row] - 1.0f) >= 0.00001f && len[row] > 0.0f) {
            for (int col = 0; col < 3; ++col) {
                n.m[row][col] /= len[row];
            }
        }
    }
    *scale = {len[0], len[1], len[2]};
    *rotation = QuaternionRotationMatrix(n);
    *translation = m.Translation();
}

// ---- C_ANIM_TRACK ----------------------------------------------------------------------------

void C_ANIM_TRACK::AddMatrixKey(int32_t time, const C_MATRIX& m) {
    // The matrix is kept whole for exact poses and also split into parts for interpolation, so
    // code that edits the one must update the other. Keys are appended unsorted; the caller adds
    // them in ascending time.
    C_MATRIX_KEY key;
    key.time = time;
    key.matrix = m;
    DecomposeMatrix(m, &key.scale, &key.rotation, &key.translation);
    matrixKeys.push_back(key);
}

int32_t C_ANIM_TRACK::LargestKeyTime() const {
    // Starting at 0 gives a track without keys a range of 0. All keys are looked at, so the result
    // does not depend on their order.
    int32_t largest = 0;
    for (const auto& k : positionKeys) {
        largest = std::max(largest, k.time);
    }
    for (const auto& k : rotationKeys) {
        largest = std::max(largest, k.time);
    }
    for (const auto& k : scaleKeys) {
        largest = std::max(largest, k.time);
    }
    for (const auto& k : matrixKeys) {
        largest = std::max(largest, k.time);
    }
    return largest;
}

bool C_ANIM_TRACK::HasKeys() const {
    return !positionKeys.empty() || !rotationKeys.empty() || !scaleKeys.empty() ||
           !matrixKeys.empty();
}

void C_ANIM_TRACK::FinishKeys(float keyDuration) {
    // The range starts at 0 even when the earliest key comes later; until that key is reached, its
    // channel holds the key's value. Keys added after this call are not covered by the range until
    // it runs again.
    firstKey = 0;
    lastKey = LargestKeyTime();
    // A last key at the largest time there is leaves no room for one more step.
    wrapLength = lastKey < INT32_MAX ? lastKey + 1 : INT32_MAX;
    duration = static_cast<float>(lastKey) * keyDuration;
}

void C_ANIM_TRACK::Sample(float elapsed, float keyDuration, C_MATRIX* local) {
    // Written as negated comparisons so that NaN is caught along with negative values. The
    // replacements give step 0 and fraction 0 without dividing by zero.
    if (!(keyDuration > 0.0f) || !(elapsed >= 0.0f)) {
        elapsed = 0.0f;
        keyDuration = 1.0f;
    }
    // With 100 ms elapsed at 40 ms per key, this is step 2 and fraction 0.5.
    const float steps = std::floor(elapsed / keyDuration);
    const float fraction = std::fmod(elapsed, keyDuration) / keyDuration;
    const int64_t span = static_cast<int64_t>(lastKey) - firstKey;
    if (repeat) {
        int64_t key = firstKey;
        // The loop is one span long: with keys 0 to 10, step 25 becomes key 5 and step 10 is key 0
        // again. When first and last key coincide, the first key is held and fmod by zero is
        // avoided.
        if (span > 0) {
            key += static_cast<int64_t>(std::fmod(steps, static_cast<float>(span)));
        }
        SampleAt(static_cast<int32_t>(key), fraction, local);
        return;
    }
    // The node's matrix is left alone from here on, until attaching the track again clears the
    // flag.
    if (finished) {
        return;
    }
    // The duration and the key count may disagree, because the playing key duration need not be
    // the one the duration was computed with; whichever limit comes first ends the track. With
    // last key 30 and a duration of 1000 ms, playing at 22 ms per key ends at step 31, after 682
    // ms.
    if (elapsed >= duration - 0.0001f || firstKey + steps > static_cast<float>(lastKey)) {
        finished = 1;
        ApplyExactKey(lastKey, local);
        return;
    }
    SampleAt(static_cast<int32_t>(steps) + firstKey, fraction, local);
}

void C_ANIM_TRACK::SampleAt(int32_t a, float f, C_MATRIX* local) const {
    // No interpolation for such a track: a channel without a key at exactly this time keeps its
    // present value.
    if (exactKey) {
        ApplyExactKey(a, local);
        return;
    }
    const float c = static_cast<float>(a) + f;
    const bool loop = repeat != 0;
    size_t k0 = 0;
    size_t k1 = 0;
    float x = 0.0f;
    // Position, rotation and scale keys count only when there are no matrix keys. A channel
    // without keys leaves its part of the matrix as it was.
    if (matrixKeys.empty()) {
        if (FindKeyPair(positionKeys, a, c, wrapLength, loop, &k0, &k1, &x)) {
            local->SetTranslation(Vec3Lerp(positionKeys[k0].value, positionKeys[k1].value, x));
        }
        // Rotation goes before scale because writing it overwrites the rows that the scale
        // multiplies. Without rotation keys the rows still carry the last step's scale, which is
        // divided out first.
        const bool rotated = FindKeyPair(rotationKeys, a, c, wrapLength, loop, &k0, &k1, &x);
        if (rotated) {
            WriteRotation(QuaternionSlerp(rotationKeys[k0].value, rotationKeys[k1].value, x),
                          local);
        }
        if (FindKeyPair(scaleKeys, a, c, wrapLength, loop, &k0, &k1, &x)) {
            if (!rotated) {
                NormaliseRows(local);
            }
            ScaleRows(Vec3Lerp(scaleKeys[k0].value, scaleKeys[k1].value, x), local);
        }
        return;
    }
    if (!FindKeyPair(matrixKeys, a, c, wrapLength, loop, &k0, &k1, &x)) {
        return;
    }
    const C_MATRIX_KEY& m0 = matrixKeys[k0];
    const C_MATRIX_KEY& m1 = matrixKeys[k1];
    // Holding a single key copies its matrix unchanged instead of rebuilding it from its parts.
    if (k0 == k1) {
        *local = m0.matrix;
        return;
    }
    C_MATRIX out = MatrixRotationQuaternion(QuaternionSlerp(m0.rotation, m1.rotation, x));
    ScaleRows(Vec3Lerp(m0.scale, m1.scale, x), &out);
    out.SetTranslation(Vec3Lerp(m0.translation, m1.translation, x));
    *local = out;
}

void C_ANIM_TRACK::ApplyExactKey(int32_t a, C_MATRIX* local) const {
    // Times must match exactly, and the first of several keys at one time is used. The matrix keys
    // come last, so a match there replaces what the other channels wrote.
    for (const auto& k : positionKeys) {
        if (k.time == a) {
            local->SetTranslation(k.value);
            break;
        }
    }
    for (const auto& k : rotationKeys) {
        if (k.time == a) {
            WriteRotation(k.value, local);
            break;
        }
    }
    for (const auto& k : matrixKeys) {
        if (k.time == a) {
            *local = k.matrix;
            break;
        }
    }
}

// ---- C_TWEEN_TRACK ---------------------------------------------------------------------------

void C_TWEEN_TRACK::Set(const C_MATRIX& start, const C_MATRIX& end, float durationMs, bool repeat) {
    // The scale is only a place for DecomposeMatrix to write to. The tween interpolates rotation
    // and translation, and the whole end matrix is kept for the final pose.
    C_VECTOR3 scale;
    C_VECTOR3 endTranslation;
    DecomposeMatrix(start, &scale, &m_startRotation, &m_startTranslation);
    DecomposeMatrix(end, &scale, &m_endRotation, &endTranslation);
    m_delta = endTranslation - m_startTranslation;
    m_end = end;
    m_duration = durationMs;
    m_repeat = repeat ? 1 : 0;
    m_finished = 0;
}

void C_TWEEN_TRACK::Sample(float elapsed, C_MATRIX* local) {
    if (m_finished) {
        return;
    }
    if (!(elapsed >= 0.0f)) {
        elapsed = 0.0f;
    }
    // At exactly the full duration the pose is already at the end, but the flag is set only by a
    // later sample. A tween of zero duration finishes here even when repeating, which keeps fmod
    // from dividing by zero.
    if (elapsed > m_duration) {
        if (!m_repeat || !(m_duration > 0.0f)) {
            *local = m_end;
            m_finished = 1;
            return;
        }
        elapsed = std::fmod(elapsed, m_duration);
    }
    const float f = m_duration > 0.0f ? elapsed / m_duration : 1.0f;
    C_MATRIX out = MatrixRotationQuaternion(QuaternionSlerp(m_startRotation, m_endRotation, f));
    out.SetTranslation(m_startTranslation + m_delta * f);
    *local = out;
}

// ---- C_PATH_TRACK ----------------------------------------------------------------------------

C_PATH_TRACK::C_PATH_TRACK(const C_SETTINGS& settings)
    : m_plane(settings.plane),
      m_orient(settings.orient ? 1 : 0),
      m_repeat(settings.repeat ? 1 : 0) {}

void C_PATH_TRACK::AddPoint(float x, float y) {
    // Each segment is stored on the point it starts from, so it can be filled in only when the
    // next point arrives. Adding (3, 4) after (0, 0) gives the first point dx 3, dy 4 and length
    // 5.
    if (!m_points.empty()) {
        C_POINT& prev = m_points.back();
        prev.dx = x - prev.x;
        prev.dy = y - prev.y;
        prev.length = std::sqrt(prev.dx * prev.dx + prev.dy * prev.dy);
        m_totalLength += prev.length;
    }
    C_POINT p;
    p.x = x;
    p.y = y;
    m_points.push_back(p);
}

void C_PATH_TRACK::SetDuration(float durationMs) {
    m_duration = durationMs;
    m_finished = 0;
    // No segment is current yet, so the first sample sets the node's direction.
    m_segment = -1;
    if (m_points.empty()) {
        return;
    }
    // The closed flag keeps a second call from adding the closing length to the total again.
    if (m_repeat && !m_closed && m_points.size() > 1) {
        // The closing segment runs from the last point back to the first.
        C_POINT& last = m_points.back();
        last.dx = m_points[0].x - last.x;
        last.dy = m_points[0].y - last.y;
        last.length = std::sqrt(last.dx * last.dx + last.dy * last.dy);
        m_totalLength += last.length;
        m_closed = 1;
    }
    // Time is shared out by length, which gives an even speed. Segments of 30 and 10 over 400 ms
    // start at 0 and 300, and the last point of an open path starts at 400 with no duration.
    float before = 0.0f;
    for (C_POINT& p : m_points) {
        p.start = m_totalLength > 0.0f ? durationMs * (before / m_totalLength) : 0.0f;
        before += p.length;
    }
    for (size_t i = 0; i < m_points.size(); ++i) {
        const float next = i + 1 < m_points.size() ? m_points[i + 1].start : durationMs;
        m_points[i].duration = next - m_points[i].start;
    }
}

void C_PATH_TRACK::SetSpeed(float speed) {
    // Speed is in length units per millisecond: 100 units at 0.5 take 200 ms. Zero or a negative
    // speed leaves the earlier timing in place.
    if (speed > 0.0f) {
        SetDuration(m_totalLength / speed);
    }
}

void C_PATH_TRACK::Sample(float elapsed, C_MATRIX* local) {
    // A path without length or points ends at once and leaves the node where it is.
    if (m_duration < 0.00001f || m_points.empty()) {
        m_finished = 1;
        return;
    }
    if (!(elapsed >= 0.0f)) {
        elapsed = 0.0f;
    }
    if (elapsed > m_duration) {
        if (!m_repeat) {
            m_finished = 1;
            elapsed = m_duration;
        } else {
            elapsed = std::fmod(elapsed, m_duration);
        }
    }
    // The last point whose start has been reached wins, so segments of zero length are passed
    // over.
    size_t seg = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].start <= elapsed) {
            seg = i;
        }
    }
    // Without a closing segment the last point starts none: the end of the walk lies on the
    // last segment, so reaching it does not turn the node towards the first point.
    if (!m_repeat && seg + 1 == m_points.size() && seg > 0) {
        --seg;
    }
    const C_POINT& p = m_points[seg];
    const float t = p.duration > 0.0f ? (elapsed - p.start) / p.duration : 0.0f;
    const float x = p.x + t * p.dx;
    const float y = p.y + t * p.dy;
    // The coordinate outside the plane is not written, so the node keeps it, for example its
    // height when walking in x and z.
    if (m_plane == kPlaneXY) {
        local->m[3][0] = x;
        local->m[3][1] = y;
    } else {
        local->m[3][0] = x;
        local->m[3][2] = y;
    }
    // The direction is set only on entering a segment; between the points the node's rotation is
    // left alone.
    if (static_cast<int64_t>(seg) != m_segment) {
        m_segment = static_cast<int64_t>(seg);
        if (m_orient) {
            Orient(seg, local);
        }
    }
}

void C_PATH_TRACK::Orient(size_t segment, C_MATRIX* local) const {
    const C_POINT& p = m_points[segment];
    // The last point looks towards the first one, which is the direction of the closing segment.
    const C_POINT& next = m_points[segment + 1 < m_points.size() ? segment + 1 : 0];
    float dx = next.x - p.x;
    float dy = next.y - p.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Two points in the same place give no direction, so the node keeps the one it had.
    if (len <= 0.0f) {
        return;
    }
    dx /= len;
    dy /= len;
    if (std::fabs(dx) < 0.0001f) {
        dx = 0.0f;
    }
    if (std::fabs(dy) < 0.0001f) {
        dy = 0.0f;
    }
    // The identity supplies the axis that neither branch writes. Walking along +x off the XY plane
    // (dx 1, dy 0) gives the x row (0, 0, 1) and the z row (-1, 0, 0), so local -z points along
    // +x.
    C_MATRIX r = C_MATRIX::Identity();
    if (m_plane == kPlaneXY) {
        // Forward along x, the plane's normal z kept.
        r.m[0][0] = dx;
        r.m[0][1] = dy;
        r.m[1][0] = -dy;
        r.m[1][1] = dx;
    } else {
        // Characters face local -z: the z row is minus the direction, y stays up, and the x
        // row completes the rotation.
        r.m[0][0] = -dy;
        r.m[0][2] = dx;
        r.m[2][0] = -dx;
        r.m[2][2] = -dy;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            local->m[row][col] = r.m[row][col];
        }
    }
}
