/* sensor.c: the temperature sensor's samples, filtered and scaled. */
#include "node.h"

volatile word ring[RING_SIZE];
volatile byte ring_head;
volatile byte ticks;

/* Tenths of a degree from a 10-bit conversion: the sensor gives 500 mV at
   0 degrees and 10 mV a degree, the converter 5000 mV full scale, so
   mV = raw * 5000 / 1024 = raw * 625 / 128.  Worked in long: raw * 625
   does not fit 16 bits. */
int sensor_celsius(word raw)
{
    long mv;

    mv = (long)raw * 625 / 128;
    return (int)mv - 500;
}

/* The ring's mean without its lowest and highest sample, so that one
   spike from the wiring does not move the reading; rounded. */
word sensor_filtered(void)
{
    word copy[RING_SIZE];
    word sum, lo, hi;
    byte i;
    byte was_off;

    /* A consistent copy: the handler must not write half of one. */
    was_off = CPUSTA & IRQ_MASK;
    irq_disable();
    for (i = 0; i < RING_SIZE; i++)
        copy[i] = ring[i];
    if (!was_off)
        irq_enable();

    sum = lo = hi = copy[0];
    for (i = 1; i < RING_SIZE; i++) {
        sum += copy[i];
        if (copy[i] < lo)
            lo = copy[i];
        if (copy[i] > hi)
            hi = copy[i];
    }
    return (sum - lo - hi + (RING_SIZE - 2) / 2) / (RING_SIZE - 2);
}
