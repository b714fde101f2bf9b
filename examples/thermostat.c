/*
 * A small thermostat for a ZK16 part: a timer interrupt samples a
 * temperature sensor into a ring buffer, the main loop averages the samples,
 * runs a little state machine and drives a heater output and a status
 * display.  Messages and the set-point table live in program memory.
 */

#pragma interrupt timer_isr

#define SAMPLES      8
#define HEATER_BIT   0x01
#define ALARM_BIT    0x02
#define NO_READING   0x7FFF

typedef unsigned char byte;
typedef unsigned int word;

enum mode { MODE_OFF, MODE_HEAT, MODE_HOLD, MODE_ALARM };

struct reading {
    int celsius;          /* tenths of a degree */
    byte valid;
};

struct setpoint {
    int low;
    int high;
};

/* Registers of the sensor and the outputs, placed by the linker script. */
extern volatile byte sensor_data;
extern volatile byte sensor_high;
extern volatile byte port_out;

/* Data in RAM: near and far. */
struct reading samples[SAMPLES];
byte head = 0;
near byte tick_count;
far word uptime_minutes = 0;
far struct reading history[4];
enum mode current_mode = MODE_OFF;
long energy_used = 0L;
float gain = 1.25;

/* Constant data in ROM. */
rom const struct setpoint table[3] = {
    { 180, 200 },   /* night */
    { 200, 220 },   /* day */
    { 50, 80 },     /* frost guard */
};
rom const char banner[] = "THERMO 1.0";
rom const char *rom const mode_names[4] = { "off", "heat", "hold", "alarm" };

/* Pointers of all four kinds. */
byte *next_slot;                      /* RAM, near */
far struct reading *last_reading;     /* RAM, far */
rom const int *limits;                /* ROM, word addressed */
rom const char *message;              /* ROM, byte addressed */

void (*on_change)(void);

static word minute_ticks;

void timer_isr(void);
void show(rom const char *text);
int average(void);
static void beep(void);
static byte choose(int temperature, byte which);
void main(void);

void timer_isr(void)
{
    struct reading *r;
    word raw;

    raw = sensor_high;
    raw = (raw << 8) | sensor_data;
    r = &samples[head];
    r->celsius = (int)raw - 500;
    r->valid = raw != NO_READING;
    head = (head + 1) & (SAMPLES - 1);
    tick_count++;
    if (++minute_ticks == 600) {
        minute_ticks = 0;
        uptime_minutes++;
    }
}

int average(void)
{
    int sum = 0;
    byte n = 0;
    byte i;

    for (i = 0; i < SAMPLES; i++) {
        if (samples[i].valid) {
            sum += samples[i].celsius;
            n++;
        }
    }
    if (n == 0)
        return NO_READING;
    return sum / n;
}

void show(rom const char *text)
{
    message = text;
    while (*text != 0) {
        port_out = *text;
        text++;
    }
}

static void beep(void)
{
    port_out = port_out | ALARM_BIT;
}

static byte choose(int temperature, byte which)
{
    rom const struct setpoint *sp = &table[which];
    enum mode next;

    if (temperature == NO_READING)
        return MODE_ALARM;
    if (temperature < sp->low)
        next = MODE_HEAT;
    else if (temperature > sp->high)
        next = MODE_OFF;
    else
        next = MODE_HOLD;
    return next;
}

void main(void)
{
    byte profile = 1;
    int t;
    byte m;

    next_slot = &head;
    last_reading = history;
    limits = (rom const int *)table;
    on_change = beep;
    show(banner);
    for (;;) {
        t = average();
        m = choose(t, profile);
        if (m != current_mode) {
            current_mode = m;
            *last_reading = samples[head];
            last_reading++;
            if (last_reading == &history[4])
                last_reading = history;
            show(mode_names[m]);
            if (m == MODE_ALARM)
                on_change();
        }
        switch (current_mode) {
        case MODE_HEAT:
            port_out = port_out | HEATER_BIT;
            energy_used += 1;
            break;
        case MODE_HOLD:
        case MODE_OFF:
            port_out = port_out & ~HEATER_BIT;
            break;
        default:
            port_out = HEATER_BIT | ALARM_BIT;
            break;
        }
        if (uptime_minutes >= 720)
            profile = 0;
        else
            profile = *next_slot > 4 ? 1 : 2;
    }
}
