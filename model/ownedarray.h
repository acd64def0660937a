#ifndef QUARVEL_MODEL_OWNEDARRAY_H
#define QUARVEL_MODEL_OWNEDARRAY_H

// The model keeps its days, tasks and compile commands in plain owned arrays that are reallocated on
// every change, so that pointers handed out stay valid exactly until the owner's next change. Every
// reallocation goes through these helpers; the new array is complete before the old one is freed, so
// a source that points into the old array is still safe to copy from.

namespace ownedarray {

// A new array of copies of the n elements at source; null when n < 1 or source is null.
template <class T>
T *copyOf(const T *source, int n)
{
    if (n < 1 || !source)
        return nullptr;
    T *copy = new T[n];
    for (int i = 0; i < n; ++i)
        copy[i] = source[i];
    return copy;
}

// Replaces array (of count elements) by copies of the n elements at source.
template <class T>
void assign(T *&array, int &count, const T *source, int n)
{
    T *copy = copyOf(source, n);
    delete[] array;
    array = copy;
    count = copy ? n : 0;
}

// Appends a copy of item.
template <class T>
void append(T *&array, int &count, const T &item)
{
    T *grown = new T[count + 1];
    for (int i = 0; i < count; ++i)
        grown[i] = array[i];
    grown[count] = item;
    delete[] array;
    array = grown;
    ++count;
}

// Removes element i; a position outside the array does nothing.
template <class T>
void remove(T *&array, int &count, int i)
{
    if (i < 0 || i >= count)
        return;
    T *shrunk = count > 1 ? new T[count - 1] : nullptr;
    for (int from = 0, to = 0; from < count; ++from)
        if (from != i)
            shrunk[to++] = array[from];
    delete[] array;
    array = shrunk;
    --count;
}

} // namespace ownedarray

#endif
