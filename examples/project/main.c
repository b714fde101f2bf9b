/* main.c: the temperature node.
 *
 * The timer's handler samples the converter into a ring; the main loop
 * filters the ring, keeps a heater on below the set point and off above
 * it (with some hysteresis), takes set points from the host and answers
 * with telemetry lines.  On the board the loop runs for ever.  Here main
 * drives the converter's register itself, runs the loop's steps against
 * readings it chose, and returns 0 when every result is right (the number
 * of the first wrong one otherwise): the simulator's exit status.  It
 * needs the timer's requests: tavsim -i 500. */
#include <string.h>
#include "node.h"

#define NODE_ID 3
#define HYSTERESIS 5        /* tenths of a degree each side */

int setpoint = 200;         /* tenths of a degree */
byte heater;
char rx[LINE_MAX];          /* the last command from the host */
char tx[LINE_MAX];          /* the telemetry line going out */

/* A new conversion result, whole: the handler reads both bytes. */
static void set_adc(word raw)
{
    byte was_off = CPUSTA & IRQ_MASK;

    irq_disable();
    adc_result = raw;
    if (!was_off)
        irq_enable();
}

/* Waits until the handler has stored n more samples; 0 if it never does. */
static byte wait_samples(byte n)
{
    byte start = ticks;
    word spins = 0;

    while ((byte)(ticks - start) < n)
        if (++spins == 0)
            return 0;
    return 1;
}

static void control(int tenths)
{
    if (tenths < setpoint - HYSTERESIS)
        heater = 1;
    else if (tenths > setpoint + HYSTERESIS)
        heater = 0;
}

static byte count_in_ring(word raw)
{
    byte i, n = 0;

    for (i = 0; i < RING_SIZE; i++)
        if (ring[i] == raw)
            n++;
    return n;
}

int main(void)
{
    word raw;
    int t;
    int value;

    /* The scale at its ends and at room temperature. */
    if (sensor_celsius(0) != -500 || sensor_celsius(1023) != 4495)
        return 1;
    if (sensor_celsius(143) != 198)
        return 2;

    /* A steady reading fills the ring.  The ring is looked at with the
       timer's requests held off, so that it stays as it was filled. */
    set_adc(143);
    irq_enable();
    if (!wait_samples(RING_SIZE))
        return 3;
    if (sensor_filtered() != 143)
        return 4;

    /* One spike among steady samples is left out: a plain mean would
       give 250. */
    set_adc(1000);
    if (!wait_samples(1))
        return 3;
    set_adc(143);
    if (!wait_samples(RING_SIZE - 1))
        return 3;
    irq_disable();
    if (count_in_ring(1000) != 1 || sensor_filtered() != 143)
        return 5;
    irq_enable();

    /* A slow rise, one step a sample: 140 .. 147 less both ends is
       861 / 6 = 143.5, rounded up. */
    for (raw = 140; raw < 148; raw++) {
        set_adc(raw);
        if (!wait_samples(1))
            return 3;
    }
    irq_disable();
    if (count_in_ring(140) != 1 || count_in_ring(147) != 1)
        return 6;
    if (sensor_filtered() != 144)
        return 7;
    t = sensor_celsius(sensor_filtered());
    if (t != 203)
        return 8;

    /* 20.3 degrees is within 20.0 +- 0.5: the heater stays off. */
    control(t);
    if (heater)
        return 9;

    /* The host raises the set point to 21.5: now too cold. */
    romstrcpy(rx, "SET 215");
    if (proto_parse(rx, &value) != CMD_SET || value != 215)
        return 10;
    setpoint = value;
    control(t);
    if (!heater)
        return 11;

    /* A malformed value leaves it; a negative one is taken. */
    romstrcpy(rx, "SET x1");
    value = 0;
    if (proto_parse(rx, &value) != CMD_BAD || value != 0)
        return 12;
    romstrcpy(rx, "SET -30");
    if (proto_parse(rx, &value) != CMD_SET || value != -30)
        return 12;
    romstrcpy(rx, "STATUS");
    if (proto_parse(rx, &value) != CMD_STATUS)
        return 13;
    romstrcpy(rx, "STATUSX");
    if (proto_parse(rx, &value) != CMD_NONE)
        return 13;

    /* The reading as telemetry, and two more: negative, and the bottom of
       the scale. */
    if (proto_format(tx, NODE_ID, t) != 13 || romstrcmp(tx, "$T,3,+20.3*53") != 0)
        return 14;
    if (proto_format(tx, 12, -55) != 13 || romstrcmp(tx, "$T,12,-5.5*54") != 0)
        return 15;
    proto_format(tx, NODE_ID, sensor_celsius(0));
    if (romstrcmp(tx, "$T,3,-50.0*51") != 0 || proto_checksum(tx + 1) != 0x51)
        return 16;

    irq_disable();
    return 0;
}
