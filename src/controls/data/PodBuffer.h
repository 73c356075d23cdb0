#pragma once

#include "controls/data/PodMemory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values (bytes, offsets, bit words) for stores filled a
// cell at a time by the million. Unlike std::vector it appends with one capacity check
// and a memcpy of a known size. Small, it lives in malloc's blocks; large, in a block
// from PodMemory (pages kept from earlier loads, large pages, growth without copying).
// It may start in room lent by its owner (one block carved for many buffers); it
// never frees that room, and moves to a block of its own only when it outgrows it.
template <class T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    PodBuffer() = default;
    ~PodBuffer() { release(); }
    PodBuffer(const PodBuffer &other) { assign(other); }
    PodBuffer &operator=(const PodBuffer &other)
    {
        if (this != &other) {
            m_size = 0;
            assign(other);
        }
        return *this;
    }
    PodBuffer(PodBuffer &&other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)), m_home(std::exchange(other.m_home, Home::Malloc))
    {
    }
    PodBuffer &operator=(PodBuffer &&other) noexcept
    {
        if (this != &other) {
            release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_home = std::exchange(other.m_home, Home::Malloc);
        }
        return *this;
    }

    // Starts an empty buffer in `capacity` values of room its owner keeps alive for as
    // long as the buffer lives.
    void useLentRoom(T *room, std::size_t capacity)
    {
        Q_ASSERT_X(m_size == 0, "PodBuffer", "lent room is for an empty buffer");
        release();
        m_data = room;
        m_capacity = capacity;
        m_home = Home::Lent;
    }
    bool inLentRoom() const { return m_home == Home::Lent; }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }

    void reserve(std::size_t count)
    {
        if (count > m_capacity)
            reallocate(count);
    }
    void push_back(T value)
    {
        if (m_size == m_capacity)
            grow(1);
        m_data[m_size++] = value;
    }
    void append(const T *values, std::size_t count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        if (count)
            std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    // Room for `count` more values at the end, to be written by the caller.
    T *extend(std::size_t count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        T *room = m_data + m_size;
        m_size += count;
        return room;
    }
    // `count` new values, all bits zero.
    void appendZeros(std::size_t count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        std::memset(static_cast<void *>(m_data + m_size), 0, count * sizeof(T));
        m_size += count;
    }
    // Lent room is the lender's to give back, not the buffer's.
    void shrinkToFit()
    {
        if (m_capacity > m_size && m_home != Home::Lent)
            reallocate(m_size);
    }

private:
    enum class Home : unsigned char
    {
        Malloc,
        Mapped,
        Lent,
    };

    void release()
    {
        if (m_home == Home::Malloc)
            std::free(m_data);
        else if (m_home == Home::Mapped)
            PodMemory::giveBack(mapped());
        m_data = nullptr;
        m_capacity = 0;
        m_home = Home::Malloc;
    }
    void assign(const PodBuffer &other)
    {
        reserve(other.m_size);
        append(other.m_data, other.m_size);
    }
    void grow(std::size_t extra)
    {
        reallocate(std::max({m_size + extra, m_capacity * 4, std::size_t(64 / sizeof(T) + 1)}), m_size + extra);
    }
    // Room for `count` values; growing, `least` values will do if a kept block has them.
    void reallocate(std::size_t count, std::size_t least = 0)
    {
        if (count == 0) {
            release();
            return;
        }
        const std::size_t kept = std::min(m_size, count);
        if (count * sizeof(T) >= PodMemory::mapFrom()) {
            const PodMemory::Block block = m_home == Home::Mapped
                                               ? PodMemory::resize(mapped(), kept * sizeof(T), count * sizeof(T),
                                                                   least * sizeof(T))
                                               : PodMemory::take(count * sizeof(T), least * sizeof(T));
            if (block.data) {
                if (m_home != Home::Mapped) {
                    if (kept)
                        std::memcpy(block.data, m_data, kept * sizeof(T));
                    release();
                }
                m_data = static_cast<T *>(block.data);
                m_capacity = block.bytes / sizeof(T);
                m_home = Home::Mapped;
                return;
            }
            // Refused by the system: malloc may still find the room.
        }
        void *block;
        if (m_home == Home::Malloc) {
            block = std::realloc(m_data, count * sizeof(T));
        } else {
            block = std::malloc(count * sizeof(T));
            if (block && kept)
                std::memcpy(block, m_data, kept * sizeof(T));
        }
        if (!block)
            throw std::bad_alloc();
        if (m_home == Home::Mapped)
            PodMemory::giveBack(mapped());
        m_data = static_cast<T *>(block);
        m_capacity = count;
        m_home = Home::Malloc;
    }

    PodMemory::Block mapped() const { return {m_data, m_capacity * sizeof(T)}; }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    Home m_home = Home::Malloc;
};
