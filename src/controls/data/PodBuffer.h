#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values (bytes, offsets, bit words) for stores filled a
// cell at a time by the million. Unlike std::vector it appends with one capacity check
// and a memcpy of a known size, and grows with realloc, which moves a large block's
// pages instead of copying them and touching fresh ones.
template <class T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    PodBuffer() = default;
    ~PodBuffer() { std::free(m_data); }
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
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    PodBuffer &operator=(PodBuffer &&other) noexcept
    {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }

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
    void shrinkToFit()
    {
        if (m_capacity > m_size)
            reallocate(m_size);
    }

private:
    void assign(const PodBuffer &other)
    {
        reserve(other.m_size);
        append(other.m_data, other.m_size);
    }
    void grow(std::size_t extra)
    {
        reallocate(std::max({m_size + extra, m_capacity * 4, std::size_t(64 / sizeof(T) + 1)}));
    }
    void reallocate(std::size_t count)
    {
        if (count == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
        void *moved = std::realloc(m_data, count * sizeof(T));
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T *>(moved);
        m_capacity = count;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
